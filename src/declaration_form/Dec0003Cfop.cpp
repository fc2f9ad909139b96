// The CFOP picker of the invoice and transport sheets: a tree of the codes the sheet may use,
// laid over the sheet; a code without sub-codes fills the sheet's CFOP, description and UF.
#include "Dec0003.h"
#include "Erro.h"
#include "ModPelk.h"
#include "PassosDec0003.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>

namespace pelk::formulario {

namespace {

// UF code selected for a CFOP whose first digit is in the sheet's home-state digits.
const QString HomeUf = QStringLiteral("QX");
// UF code selected for a CFOP whose first digit is in the sheet's exterior digits.
const QString Exterior = QStringLiteral("EX");

// Selects the entry "<UF> - <name>" of that UF; the others keep the box as it was.
void selecionarUf(QComboBox *uf, const QString &codigo)
{
    if (!uf)
        return;
    for (int i = 0; i < uf->count(); ++i) {
        // Compares only the text before the first " - ". The first matching entry wins, and a box
        // without a match is left unchanged.
        if (uf->itemText(i).section(QStringLiteral(" - "), 0, 0).trimmed() == codigo) {
            uf->setCurrentIndex(i);
            return;
        }
    }
}

}  // namespace

// Type 1 lists entry codes. The "E" tag tells TreeView1_NodeClick to fill the entries sheet.
void Dec0003::Command1_Click()
{
    passoSuporte("Command1_Click", __LINE__, [&] { abrirSeletorCfop(1, QStringLiteral("E")); });
}

void Dec0003::Command2_Click()
{
    passoSuporte("Command2_Click", __LINE__, [&] { abrirSeletorCfop(2, QStringLiteral("S")); });
}

void Dec0003::Command4_Click()
{
    // Type 3 with an empty tag fills the transport sheet.
    passoSuporte("Command4_Click", __LINE__, [&] { abrirSeletorCfop(3, QString()); });
}

void Dec0003::abrirSeletorCfop(int tipo, const QString &tag)
{
    // The tabs are disabled while the picker lies over the sheet, and fecharSeletorCfop enables
    // them again.
    m_TabDec->setEnabled(false);
    Monta_Treeview(tipo);
    cobrirFicha(m_TreeView1);
    m_TreeView1->show();
    m_TreeView1->raise();
    // The tag is read back when a code is chosen and cleared when the picker closes.
    m_TreeView1->setProperty("Tag", tag);
    m_TreeView1->setFocus(Qt::OtherFocusReason);
}

void Dec0003::fecharSeletorCfop()
{
    m_TabDec->setEnabled(true);
    m_TreeView1->hide();
    m_TreeView1->setProperty("Tag", QString());
}

void Dec0003::Monta_Treeview(int tipo)
{
    m_TreeView1->clear();
    QString condicao;
    QString raiz = QStringLiteral("CÓDIGOS FISCAIS DE OPERAÇÃO ");
    if (tipo == 1) {
        condicao = QStringLiteral("ITEM <> 3 And Val(CODIGO) Between 1000 And 4999");
        raiz += QStringLiteral("ENTRADAS");
    } else if (tipo == 2) {
        condicao = QStringLiteral("ITEM <> 3 And Val(CODIGO) Between 5000 And 7999");
        raiz += QStringLiteral("SAIDAS");
    } else {
        // The transport list takes the ITEM 3 codes and the listed group headings, and its root
        // caption gets no suffix.
        condicao = QStringLiteral("ITEM = 3 Or Val(CODIGO) In (1000, 2000, 3000, 5000, 5900, 5932, 6000, 6900, 6932, 7000)");
    }
    Recordset rs;
    passoSuporte("Monta_Treeview", __LINE__, [&] {
        ModPelk::AbreTabela(QStringLiteral("SELECT CODIGO, DESCRICAO, NIVEL FROM PELK_CFOP WHERE ") + condicao
                                + QStringLiteral(" ORDER BY CODIGO"),
                            rs);
    });
    m_TreeView1->setIconSize(QSize(16, 16));
    auto *noRaiz = new QTreeWidgetItem(m_TreeView1, {raiz});
    noRaiz->setIcon(0, m_imagens.value(3));
    noRaiz->setExpanded(true);

    // The latest node of each level is kept so that the next deeper row, in CODIGO order, hangs
    // under it.
    QTreeWidgetItem *nivel1 = nullptr, *nivel2 = nullptr, *nivel3 = nullptr;
    for (; rs.aberto() && !rs.eof(); rs.moveNext()) {
        passoSuporte("Monta_Treeview", __LINE__, [&] {
            const QString codigo = rs.texto(QStringLiteral("CODIGO"));
            // A dot follows the first digit, so "5102" is shown as "5.102 - " plus its
            // description.
            const QString texto = codigo.left(1) + QLatin1Char('.') + codigo.mid(1) + QStringLiteral(" - ")
                                  + rs.texto(QStringLiteral("DESCRICAO"));
            const QString nivel = rs.texto(QStringLiteral("NIVEL")).trimmed();
            auto adicionar = [&](QTreeWidgetItem *pai, int imagem) {
                auto *no = new QTreeWidgetItem({texto});
                // Image indices are one less than the number given: the root and level 4 use image
                // 3, level 2 uses image 2, level 3 uses image 1 and level 1 uses image 0.
                no->setIcon(0, m_imagens.value(imagem - 1));
                (pai ? pai : noRaiz)->addChild(no);
                return no;
            };
            if (nivel == QLatin1String("1"))
                nivel1 = adicionar(noRaiz, 1);
            else if (nivel == QLatin1String("2"))
                nivel2 = adicionar(nivel1, 3);
            else if (nivel == QLatin1String("3"))
                nivel3 = adicionar(nivel2, 2);
            else if (nivel == QLatin1String("4"))
                adicionar(nivel3, 4);
        });
    }
    ModPelk::FechaRS(rs);
}

void Dec0003::TreeView1_NodeClick(QTreeWidgetItem *no)
{
    passoSuporte("TreeView1_NodeClick", __LINE__, [&] {
        // Group headings (and the root) are no choice.
        if (!no || no->childCount() > 0 || !no->parent())
            return;
        // The code is the text before the first hyphen and keeps its dot. The description is the
        // piece after it.
        const QStringList partes = no->text(0).split(QLatin1Char('-'));
        const QString codigo = partes.value(0).trimmed();
        const QString descricao = partes.value(1).trimmed();
        const QString tag = m_TreeView1->property("Tag").toString();

        // The transport digits apply unless the tag says entries or exits. For example, "5.102"
        // picked for transport matches "15" and selects HomeUf, while the same code for entries
        // matches neither "1" nor "3" and leaves the UF as it is.
        int ficha = FichaTransporte;
        QString propria = QStringLiteral("15"), exterior = QStringLiteral("37");
        QComboBox *uf = m_CmbUFTransp;
        if (tag == QLatin1String("E")) {
            ficha = FichaEntradas;
            uf = m_cmbUFRem;
            propria = QStringLiteral("1");
            exterior = QStringLiteral("3");
        } else if (tag == QLatin1String("S")) {
            ficha = FichaSaidas;
            uf = m_CmbSUFDest;
            propria = QStringLiteral("5");
            exterior = QStringLiteral("7");
        }
        // A sheet without an escolherCfop callback takes no code, but its UF is still set.
        if (const auto &escolher = m_interfaces.at(ficha).escolherCfop)
            escolher(codigo, descricao);
        const QString primeiro = codigo.left(1);
        if (!primeiro.isEmpty() && propria.contains(primeiro))
            selecionarUf(uf, HomeUf);
        else if (!primeiro.isEmpty() && exterior.contains(primeiro))
            selecionarUf(uf, Exterior);
        // The user's choice, as if typed into the sheet the picker lies over.
        marcarDigitada(m_TabDec->currentIndex());
        fecharSeletorCfop();
    });
}

void Dec0003::TreeView1_KeyPress(int KeyAscii)
{
    passoSuporte("TreeView1_KeyPress", __LINE__, [&] {
        // 27 is Escape, which closes the picker without choosing.
        if (KeyAscii == 27)
            fecharSeletorCfop();
    });
}

}  // namespace pelk::formulario
