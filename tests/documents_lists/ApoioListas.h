#pragma once
// What the document-sheet tests share: a declaration of 03/2024 in a fresh database, the form
// opened on it with the document sheets registered, and helpers that type into the sheets'
// named widgets and read what was stored.
#include "ApoioFormulario.h"
#include "FichaDocumento.h"
#include "ListasDocumentos.h"
#include "ReacoesCampos.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

namespace pelk::teste {

inline const QString Periodo = QStringLiteral("03/2024");

// The frame of a document-sheet test class: a fresh database for the whole class, the form's
// registries emptied after it, and every test starting with no message recorded.
class TesteFichas : public QObject {
    Q_OBJECT
protected:
    GravadorMensagens &msgs() { return m_amb->mensagens(); }

private slots:
    void initTestCase()
    {
        m_amb = std::make_unique<Ambiente>();
        QVERIFY(m_amb->abrirBancoNovo());
    }
    void cleanupTestCase()
    {
        formulario::limparRegistrosDec0003();
        m_amb.reset();
    }
    void init() { msgs().limpar(); }

private:
    std::unique_ptr<Ambiente> m_amb;
};

// Empties the document tables, then the declaration (they hang on it).
inline void limparDocumentos()
{
    executar(QStringLiteral("DELETE FROM PELK_NOTAS_FISCAIS"));
}

// The form opened, shown and active on a declaration of 03/2024 (regime given).
inline std::unique_ptr<formulario::Dec0003> abrirFichas(DadosDeclaracao d = DadosDeclaracao())
{
    formulario::limparRegistrosDec0003();
    documentos::registrarListas();
    limparDocumentos();
    if (d.periodo == QLatin1String("05/2014"))
        d.periodo = Periodo;
    prepararDeclaracao(d);
    ModPelk::bolApurado = false;
    auto f = abrirFormulario();
    f->show();
    f->activateWindow();
    if (!QTest::qWaitForWindowActive(f.get()))
        return nullptr;
    return f;
}

inline QLineEdit *caixa(formulario::Dec0003 &f, const QString &nome)
{
    auto *c = f.findChild<QLineEdit *>(nome);
    if (!c)
        qWarning("no box named %s", qPrintable(nome));
    return c;
}

inline QString texto(formulario::Dec0003 &f, const QString &nome)
{
    QLineEdit *c = caixa(f, nome);
    return !c ? QString() : c->inputMask().isEmpty() ? c->text() : c->displayText();
}

// Writes the text into the named box, a combo (its entry of that UF code, or none for "") or a
// check box ("1" ticks it).
inline void escrever(formulario::Dec0003 &f, const QString &nome, const QString &valor)
{
    if (auto *combo = f.findChild<QComboBox *>(nome)) {
        documentos::escolherUF(combo, valor);
        return;
    }
    if (auto *marca = f.findChild<QCheckBox *>(nome)) {
        marca->setChecked(valor == QLatin1String("1"));
        return;
    }
    if (QLineEdit *c = caixa(f, nome))
        c->setText(valor);
}

// "campo=valor;campo=valor" over a set of defaults.
inline QList<QPair<QString, QString>> campos(const QList<QPair<QString, QString>> &padrao, const QString &mudancas)
{
    QList<QPair<QString, QString>> r = padrao;
    for (const QString &par : mudancas.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int igual = par.indexOf(QLatin1Char('='));
        const QString nome = par.left(igual);
        const QString valor = par.mid(igual + 1);
        bool achou = false;
        for (auto &c : r)
            if (c.first == nome) {
                c.second = valor;
                achou = true;
            }
        if (!achou)
            r.append({nome, valor});
    }
    return r;
}

inline void preencher(formulario::Dec0003 &f, const QList<QPair<QString, QString>> &valores)
{
    for (const auto &[nome, valor] : valores)
        escrever(f, nome, valor);
}

// A valid incoming invoice of 03/2024 (sheet 0).
inline const QList<QPair<QString, QString>> &notaEntrada()
{
    static const QList<QPair<QString, QString>> c = {
        {"TxtNumNota", "123"},          {"TxtModelo", "55"},           {"TxtSerie", "1"},
        {"TxtTotalNota", "1.000,00"},   {"TxtCFOPEntrada", "1.102"},   {"cmbUFRem", "QX"},
        {"TxtCnpjRemet", "11.222.333/0001-81"},                        {"MskDataEmissao", "05/03/2024"},
        {"MskDataEntrada", "06/03/2024"},                               {"TxtValBaseCalculo", "1.000,00"},
        {"TxtValICMSRetido", "170,00"},
    };
    return c;
}

// A valid outgoing invoice of 03/2024 (sheet 1).
inline const QList<QPair<QString, QString>> &notaSaida()
{
    static const QList<QPair<QString, QString>> c = {
        {"txtSNumNota", "456"},        {"txtSModelo", "55"},        {"txtSSerie", "2"},
        {"MskSEmissao", "10/03/2024"}, {"TxtCFOPSaida", "5.102"},   {"CmbSUFDest", "QX"},
        {"txtSCNPJDest", "529.982.247-25"},                          {"txtSTotalNota", "2.500,50"},
        {"TxtSVal_Base_calculo", "2.000,00"},                        {"txtSvalICMSRet", "340,00"},
    };
    return c;
}

// The toolbar's buttons.
inline void gravar(formulario::Dec0003 &f) { f.Toolbar1_ButtonClick(3); }
inline void excluir(formulario::Dec0003 &f) { f.Toolbar1_ButtonClick(4); }
inline void limpar(formulario::Dec0003 &f) { f.Toolbar1_ButtonClick(1); }

// The user leaves the box with Tab; its leave rule runs once the focus has moved.
inline void sair(QWidget *w)
{
    w->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    QTest::keyClick(w, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

// The declaration `d` as one already sent (stored state "3"): the form opens it read-only.
inline DadosDeclaracao declaracaoSomenteLeitura(DadosDeclaracao d = DadosDeclaracao())
{
    d.estado = QStringLiteral("3");
    return d;
}

// How the database answers a delete on a table while a test holds it back.
enum class RespostaBanco {
    Recusa,    // the statement fails (RAISE ABORT)
    Ignora,    // the row stays and nothing is reported (RAISE IGNORE)
};

// The toolbar's delete on the sheet, with every DELETE on `tabela` answered `resposta` by the
// database; the messages recorded are those of this delete alone. `tabela` is a table's name.
inline void excluirNoBanco(formulario::Dec0003 &f, GravadorMensagens &msgs, const QString &tabela,
                           RespostaBanco resposta = RespostaBanco::Recusa)
{
    static const QRegularExpression nomeTabela(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QVERIFY2(nomeTabela.match(tabela).hasMatch(), qPrintable(tabela));
    executar(QStringLiteral("CREATE TRIGGER resposta_exclusao BEFORE DELETE ON ") + tabela
             + (resposta == RespostaBanco::Recusa ? QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'recusada'); END")
                                                  : QStringLiteral(" BEGIN SELECT RAISE(IGNORE); END")));
    msgs.limpar();
    excluir(f);
    executar(QStringLiteral("DROP TRIGGER resposta_exclusao"));
}

// The focused control's name.
inline QString foco()
{
    QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

// A save the sheet refuses: `salvar` answers false, the one message shown is `mensagem`, the
// focus is on `campo`, `tabela` (a table's name) stays empty and the assessment is not marked
// for a new run.
inline void conferirGravacaoRecusada(formulario::Dec0003 &f, GravadorMensagens &msgs,
                                     bool (formulario::Dec0003::*salvar)(), const QString &mensagem,
                                     const QString &campo, const QString &tabela)
{
    msgs.limpar();
    QVERIFY(!(f.*salvar)());
    QCOMPARE(msgs.textos(), QStringList{mensagem});
    QCOMPARE(foco(), campo);
    QCOMPARE(contar(QStringLiteral("SELECT count(*) FROM ") + tabela), 0);
    QVERIFY(!f.bolFaltaApurar());
}

// Types `teclas` at the start of a box and leaves it: the box then shows `mostrado`, the only
// message is `mensagem` (none when empty), and a refusal keeps the focus in the box.
inline void digitarESair(formulario::Dec0003 &f, GravadorMensagens &msgs, const QString &nome,
                         const QString &teclas, const QString &mostrado, const QString &mensagem)
{
    QLineEdit *c = caixa(f, nome);
    c->setFocus();
    c->setCursorPosition(0);
    QTest::keyClicks(c, teclas);
    msgs.limpar();
    sair(c);
    QCOMPARE(texto(f, nome), mostrado);
    QCOMPARE(msgs.textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    if (!mensagem.isEmpty())
        QCOMPARE(foco(), nome);
}

inline int notas(const QString &condicao = QString())
{
    return contar(QStringLiteral("SELECT count(*) FROM PELK_NOTAS_FISCAIS")
                  + (condicao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicao));
}

// Columns of the one stored invoice matching the condition, joined by "|".
inline QString nota(const QString &colunas, const QString &condicao = QStringLiteral("1=1"))
{
    QStringList partes;
    for (const QString &c : colunas.split(QLatin1Char(',')))
        partes << QStringLiteral("IFNULL(CAST(%1 AS TEXT),'')").arg(c.trimmed());
    return valor(QStringLiteral("SELECT ") + partes.join(QStringLiteral(" || '|' || ")) +
                 QStringLiteral(" FROM PELK_NOTAS_FISCAIS WHERE ") + condicao);
}


}  // namespace pelk::teste
