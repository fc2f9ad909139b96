// Money fields and entry helpers of the declaration form: the key filter and the amount reader,
// Enter as next field, and the fill-in help of each sheet.
#include "CaixaValor.h"
#include "Dec0003.h"
#include "Erro.h"
#include "PassosDec0003.h"
#include "ValoresFormulario.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace pelk::formulario {

namespace {

// A text box of the form: every one is named "Txt…" in any case.
QLineEdit *caixaDeTexto(QWidget *w)
{
    // Any widget that is not a QLineEdit, or whose name does not start with "TXT", gives null.
    auto *caixa = qobject_cast<QLineEdit *>(w);
    if (caixa && caixa->objectName().startsWith(QLatin1String("TXT"), Qt::CaseInsensitive))
        return caixa;
    return nullptr;
}

// The help lines of each sheet, joined by juntar into one message.
const char *const AjudaEntradas[] = {
    "Registre nesta tela as Notas Fiscais Entradas Modelos 01 e 01-A;",
    " Modelos 04 e 04-A - Nota fiscal de produtor; ",
    " Modelos 06 e 06-A - Nota fiscal de energia elétrica;",
    " Modelo 21 - Nota fiscal de comunicação.",
};
const char *const AjudaSaidas[] = {
    "Registre nesta tela as Notas Fiscais de Saídas modelos 1 e 1-A, ",
    "Nota Fiscal/Conta de Energia Elétrica, modelo 6, ",
    "Nota Fiscal de Serviço de Comunicação, modelo 21, e ",
    "Nota Fiscal de Serviço de Telecomunicações, modelo 22;",
};
const char *const AjudaTaloes[] = {
    "Registre nesta tela Nota Fiscal de Venda a Consumidor, modelo 02",
    "Nota Fiscal de Produtor, modelo 4",
    "Bilhete de Passagem Rodoviário, modelo 13",
    "Bilhete de Passagem Aquaviário, modelo 14",
    "Bilhete de Passagem e Nota de Bagagem, modelo 15",
    "Bilhete de Passagem Ferroviário, modelo 16",
    "não emitidas por Cupom fiscal",
};
const char *const AjudaTransporte[] = {
    "Registre nesta tela as Notas Fiscais de Serviço de Transporte, modelo 7,",
    "Conhecimento de Transporte Rodoviário de Cargas, modelo 8,",
    "Conhecimento de Transporte Aquaviário de Cargas, modelo 9,",
    "Conhecimento Aéreo, modelo 10 e ",
    "Conhecimento de Transporte Ferroviário de Cargas, modelo 11",
};
const char *const AjudaGeral[] = {
    "Atenção no Preenchimento das Informações, pois o imposto será calculado ",
    "com base no CFOP informados na declaração",
};

// Joins the lines with carriage returns into the text MsgBox shows.
template <std::size_t N>
QString juntar(const char *const (&linhas)[N])
{
    QStringList l;
    for (const char *linha : linhas)
        l.append(QString::fromUtf8(linha));
    return l.join(QLatin1Char('\r'));
}

}  // namespace

qint16 Dec0003::CampoValor(qint16 KeyAscii)
{
    return formulario::CampoValor(KeyAscii);
}

Moeda Dec0003::RetValor(const QVariant &Valor)
{
    return formulario::RetValor(Valor);
}

// Runs on Enter: it tidies the box being left, moves to the next field and selects that field's
// text.
void Dec0003::Command3_Click()
{
    passoSuporte("Command3_Click", __LINE__, [&] {
        QLineEdit *caixa = caixaDeTexto(QApplication::focusWidget());
        if (!caixa)
            return;
        // Right-aligned boxes are the amount boxes. An empty or unreadable amount is left as
        // typed.
        if (caixa->alignment() & Qt::AlignRight) {
            // An amount box: rewritten in the "Standard" format when it holds an amount.
            if (caixa->text().trimmed().isEmpty())
                return;
            const auto valor = lerValor(caixa->text());
            if (!valor)
                return;
            // A CaixaValor bound to a map is updated through its item, so the map writes the
            // formatted text. Any other box is rewritten directly.
            if (auto *numerada = qobject_cast<CaixaValor *>(caixa); numerada && numerada->mapa())
                numerada->mapa()->definir(numerada->item(), *valor);
            else
                caixa->setText(valor->padrao());
        } else if (!qobject_cast<CaixaValor *>(caixa)) {
            caixa->setText(caixa->text().toUpper());
        }
    });
    passoSuporte("Command3_Click", __LINE__, [&] { focusNextChild(); });
    // Pending events run before the widget that now has the focus is read.
    QCoreApplication::processEvents();
    passoSuporte("Command3_Click", __LINE__, [&] {
        if (QLineEdit *proxima = caixaDeTexto(QApplication::focusWidget()))
            proxima->selectAll();
    });
}

void Dec0003::Command6_Click()
{
    passoSuporte("Command6_Click", __LINE__, [&] {
        QString texto;
        // Every tab other than the four document sheets gets the general warning.
        switch (m_TabDec->currentIndex()) {
        case FichaEntradas:
            texto = juntar(AjudaEntradas);
            break;
        case FichaSaidas:
            texto = juntar(AjudaSaidas);
            break;
        case FichaTaloes:
            texto = juntar(AjudaTaloes);
            break;
        case FichaTransporte:
            texto = juntar(AjudaTransporte);
            break;
        default:
            texto = juntar(AjudaGeral);
            break;
        }
        MsgBox(texto, Botoes::Ok, Icone::Exclamacao, QStringLiteral("Ajuda de Preenchimento"));
    });
}

void Dec0003::keyPressEvent(QKeyEvent *evento)
{
    const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    // A command button acts on Enter itself; a check box or an option button is a field like
    // any other, and Enter moves on from it.
    QWidget *foco = QApplication::focusWidget();
    const bool botaoDeComando = qobject_cast<QAbstractButton *>(foco) && !qobject_cast<QCheckBox *>(foco)
                                && !qobject_cast<QRadioButton *>(foco);
    // Only plain Enter is redirected. Shift+Enter and similar combinations, and Enter on a command
    // button, keep their default handling.
    if (enter && evento->modifiers() == Qt::NoModifier && !botaoDeComando) {
        m_Command3->click();
        evento->accept();
        return;
    }
    QWidget::keyPressEvent(evento);
}

bool Dec0003::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_Fra_Alerta && evento->type() == QEvent::Show)
        centralizarAlerta();
    // Escape in the CFOP tree is turned into the 27 key code and consumed, so it goes no further.
    if (objeto == m_TreeView1 && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_Escape) {
            TreeView1_KeyPress(27);
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

}  // namespace pelk::formulario
