#pragma once
// The declaration form opened over a fresh database with only the incentive sheet and the
// other-credit detail plugged in (the assessment sheet's own procedures are not: their run does
// nothing but enable sheets 7 and 8 and set the form's assessment key).
#include "../declaration_form/ApoioFormulario.h"
#include "IncentivoECreditos.h"
#include "FichaOutrosCreditos.h"
#include "OutrosCreditos.h"
#include "JanelaPrincipal.h"

#include <QtTest>
#include <memory>

namespace pelk::teste {

class BaseFichas {
protected:
    std::unique_ptr<Ambiente> amb;
    JanelaFalsa janela;
    // The payment lines, for the cases that plug them in (registrarQuadroFalso).
    QuadroFalso quadro;
    GravadorMensagens &msgs() { return amb->mensagens(); }

    void iniciarFichas()
    {
        amb = std::make_unique<Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        definirJanelaPrincipal(&janela);
    }
    void encerrarFichas()
    {
        formulario::limparRegistrosDec0003();
        definirJanelaPrincipal(nullptr);
        amb.reset();
    }
    // Before every case: only our procedures, no documents, no failing trigger.
    void reiniciarFichas()
    {
        formulario::limparRegistrosDec0003();
        quadro = QuadroFalso();
        ::pelk::apuracao::registrarIncentivoECreditos();
        // The other-credit lines are loaded by the assessment sheet's set-up.
        formulario::ProcedimentosApuracao procedimentos;
        procedimentos.Carrega_Grade_Ocorrencias = [](formulario::Dec0003 &f) {
            ::pelk::apuracao::carregarOcorrencias(f);
            return true;
        };
        formulario::ligarProcedimentos(std::move(procedimentos));
        ModPelk::Dec0003_bolMudouRegime = false;
        ModPelk::bolApurado = false;
        executar(QStringLiteral("DROP TRIGGER IF EXISTS falha_item"));
        executar(QStringLiteral("DELETE FROM PELK_NOTAS_FISCAIS"));
        msgs().limpar();
    }

    // The form of the declaration, shown as the user sees it.
    std::unique_ptr<formulario::Dec0003> abrir(const DadosDeclaracao &d)
    {
        prepararDeclaracao(d);
        return abrirPreparada();
    }
    // The same for a declaration already prepared (with its stored items and documents).
    std::unique_ptr<formulario::Dec0003> abrirPreparada()
    {
        auto f = abrirFormulario();
        f->show();
        msgs().limpar();
        return f;
    }

    // Makes the next insert of the item fail, as a full disk or a locked table would.
    static void falharAoGravarItem(int numero)
    {
        executar(QStringLiteral("CREATE TRIGGER falha_item BEFORE INSERT ON PELK_Itens_Declaracao "
                                "WHEN NEW.NUM_ITEM = %1 BEGIN SELECT RAISE(ABORT, 'falha simulada'); END")
                     .arg(numero));
    }
};

}  // namespace pelk::teste
