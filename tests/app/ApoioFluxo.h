#pragma once
// What the tests that run a month through the program's wiring share: the subsystems registered
// as the program registers them, a stored taxpayer, and a declaration opened from the declaration
// list as the user opens it.
#include "Contexto.h"
#include "Dec0003.h"
#include "Dec0004.h"
#include "FichaApuracao.h"
#include "IncentivoECreditos.h"
#include "ListasDocumentos.h"
#include "NomesServicos.h"
#include "PELK_Contribuinte.h"
#include "PelkTeste.h"
#include "Servicos.h"
#include "Shell.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace pelk::teste {

// The shell, the declaration list, the declaration form and its document sheets.
inline void registrarAteAsFichas()
{
    shell::registrar();
    declaracoes::registrar();
    formulario::registrar();
    documentos::registrarListas();
}

// registrarAteAsFichas(), and the assessment sheet with its incentive and credits.
inline void registrarAteAApuracao()
{
    registrarAteAsFichas();
    apuracao::registrarFichaApuracao();
    apuracao::registrarIncentivoECreditos();
}

// A taxpayer of this IE and name in the register.
inline void incluirContribuinte(const QString &ie, const QString &nome = QStringLiteral("EMPRESA MODELO LTDA"))
{
    PELK_Contribuinte c;
    c.setInscEstadual(ie);
    c.setCnpj(QStringLiteral("11222333000181"));
    c.setNome(nome);
    QVERIFY(c.Incluir_Dados());
}

// The declaration list, opened by its registered name for the taxpayer in the header strip,
// opens the original declaration of regime "1 - NORMAL" of `periodo` ("MM/YYYY"). The form it
// opened; nullptr, with the messages shown on the way as the failure, when none.
inline formulario::Dec0003 *abrirPelaLista(GravadorMensagens &msgs, const QString &periodo)
{
    formulario::Dec0003 *f = nullptr;
    [&] {
        QVERIFY(servicos::executar(servicos::nomes::ListaDeclaracoes));
        Dec0004 *lista = Dec0004::instancia();
        QVERIFY(lista);
        auto *regime = lista->findChild<QComboBox *>(QStringLiteral("CmbRegime"));
        auto *txtPeriodo = lista->findChild<QLineEdit *>(QStringLiteral("Txt_Periodo"));
        auto *tipo = lista->findChild<QComboBox *>(QStringLiteral("CmbTipo"));
        QVERIFY(regime && txtPeriodo && tipo);
        regime->setCurrentIndex(regime->findText(QStringLiteral("1 - NORMAL")));
        txtPeriodo->setText(periodo);
        tipo->setCurrentIndex(0);
        msgs.limpar();
        lista->Command1_Click();
        f = formulario::Dec0003::instancia();
        QVERIFY2(f, qPrintable(msgs.textos().join(QLatin1Char('|'))));
    }();
    return f;
}

}  // namespace pelk::teste
