#pragma once
// The declaration form opened over a fresh database with the assessment sheet plugged in: a
// taxpayer, its declaration, the documents and the stored items of a case.
#include "../declaration_form/ApoioFormulario.h"
#include "CaixaValor.h"
#include "FichaApuracao.h"
#include "FixturaApuracao.h"
#include "RegrasFichaApuracao.h"

#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace pelk::teste {

// Item → what its box shows ("1.234,56").
using Mostrado = QMap<int, QString>;
// Item → amount stored before the form opens (invariant text, "1234.56").
using Guardados = QMap<int, QString>;

// The declaration a case opens: regime, period and the FECOP answer ("2": no).
inline DadosDeclaracao declaracao(const QString &regime, const QString &periodo,
                                  const QString &fecop = QStringLiteral("2"))
{
    DadosDeclaracao d;
    d.regime = regime;
    d.periodo = periodo;
    d.fecop = fecop;
    return d;
}

class BaseFichaApuracao {
protected:
    std::unique_ptr<Ambiente> amb;
    JanelaFalsa janela;
    // The payment lines the assessment hands over, plugged into every case.
    QuadroFalso quadro;
    GravadorMensagens &msgs() { return amb->mensagens(); }

    void iniciarFicha()
    {
        amb = std::make_unique<Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        definirJanelaPrincipal(&janela);
    }
    void encerrarFicha()
    {
        formulario::limparRegistrosDec0003();
        definirJanelaPrincipal(nullptr);
        amb.reset();
    }
    // Before every case: the assessment sheet alone, no documents, no failing trigger.
    void reiniciarFicha()
    {
        formulario::limparRegistrosDec0003();
        ::pelk::apuracao::registrarFichaApuracao();
        quadro = QuadroFalso();
        registrarQuadroFalso(quadro);
        ModPelk::Dec0003_bolMudouRegime = false;
        ModPelk::bolApurado = false;
        executar(QStringLiteral("DROP TRIGGER IF EXISTS falha_item"));
        for (const char *t : {"PELK_NOTAS_FISCAIS", "PELK_NF_TRANSPORTE", "PELK_SERIED", "PELK_ECF",
                              "PELK_ECF_Situacao_Tributaria"})
            executar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        msgs().limpar();
    }

    // The form of the declaration with these documents and stored items, shown as the user sees it.
    std::unique_ptr<formulario::Dec0003> abrir(const DadosDeclaracao &d, const apuracao::Docs &docs = {},
                                               const Guardados &guardados = {})
    {
        prepararDeclaracao(d);
        for (apuracao::Doc doc : docs) {
            doc.inscricao = IE;
            doc.gravar(periodoChave(d.periodo));
        }
        for (auto it = guardados.cbegin(); it != guardados.cend(); ++it)
            guardarItem(it.key(), it.value());
        auto f = abrirFormulario();
        f->show();
        msgs().limpar();
        return f;
    }

    // The form as above, with the assessment sheet selected (the assessment run).
    std::unique_ptr<formulario::Dec0003> apurar(const DadosDeclaracao &d, const apuracao::Docs &docs = {},
                                                const Guardados &guardados = {})
    {
        auto f = abrir(d, docs, guardados);
        f->TabDec()->setCurrentIndex(formulario::FichaApuracao);
        return f;
    }

    static formulario::CaixaValor *caixa(formulario::Dec0003 &f, int item)
    {
        return f.findChild<formulario::CaixaValor *>(::pelk::apuracao::nomeCaixa(item));
    }
    static QString mostrado(formulario::Dec0003 &f, int item)
    {
        formulario::CaixaValor *c = caixa(f, item);
        return c ? c->text() : QStringLiteral("<sem caixa>");
    }

    static void verificarMostrado(formulario::Dec0003 &f, const Mostrado &esperado)
    {
        for (auto it = esperado.cbegin(); it != esperado.cend(); ++it)
            QVERIFY2(mostrado(f, it.key()) == it.value(),
                     qPrintable(QStringLiteral("item %1: %2, esperado %3").arg(it.key()).arg(mostrado(f, it.key()), it.value())));
    }

    // Every box of the sheet holds what is stored for its item (nothing stored for zero).
    static void verificarGuardadoIgualMostrado(formulario::Dec0003 &f)
    {
        for (int item : ::pelk::apuracao::itensComCaixa()) {
            const auto naFicha = f.itens().lido(item);
            QVERIFY2(naFicha, qPrintable(QStringLiteral("item %1 ilegível").arg(item)));
            const auto guardado = itemGuardado(item);
            const QString msg = QStringLiteral("item %1: ficha %2, guardado %3")
                                    .arg(item)
                                    .arg(naFicha->sql(), guardado ? guardado->sql() : QStringLiteral("nada"));
            if (naFicha->zero())
                QVERIFY2(!guardado, qPrintable(msg));
            else
                QVERIFY2(guardado && *guardado == *naFicha, qPrintable(msg));
        }
    }

    // Makes the next insert of the item fail, as a full disk or a locked table would.
    static void falharAoGravarItem(int numero)
    {
        executar(QStringLiteral("CREATE TRIGGER falha_item BEFORE INSERT ON PELK_Itens_Declaracao WHEN NEW.NUM_ITEM = %1 "
                                "BEGIN SELECT RAISE(ABORT, 'falha simulada'); END")
                     .arg(numero));
    }

    // Lays the other-credit detail's lines down as the detail lists them ("031 - …").
    static void linhasDeCredito(formulario::Dec0003 &f, const QList<int> &itens, const QStringList &valores = {})
    {
        ABGrid &g = f.abgCredito();
        g.LimparDados();
        for (int i = 0; i < itens.size(); ++i)
            g.AddRow({QStringLiteral("%1 - Crédito").arg(itens.at(i), 3, 10, QLatin1Char('0')), valores.value(i)});
        g.setRowCount(qint32(itens.size()));
    }
};

}  // namespace pelk::teste
