// What a user typed on a document sheet and has not saved, when the declaration form closes —
// through its toolbar or with the main window, which closes its forms — and when a clear empties
// the form: the clear reaches every document sheet, but never throws away a document being typed.
#include "ProgramaTestes.h"
#include "ApoioDocumentos.h"
#include "NomesServicos.h"
#include "Servicos.h"

#include <QSignalSpy>

using namespace pelk;
using namespace pelk::formulario;
using namespace pelk::teste;

namespace {

const QString Pergunta = QStringLiteral("Deseja salvar as alterações feitas em sua declaração?");
const QString NaoGravou = QStringLiteral("As alterações não foram todas gravadas; a declaração continua aberta.");
const QString Apurar =
    QStringLiteral("Será necessário primeiro entrar na ficha [Apuração do Imposto]. Deseja fazer isso agora?");

// Keys typed into a box, as the user types them.
void digitar(Dec0003 &f, const QString &nome, const QString &teclas)
{
    QLineEdit *c = caixa(f, nome);
    QVERIFY(c);
    c->setFocus();
    QTest::keyClicks(c, teclas);
}

void guardarSaida()
{
    executar(QStringLiteral("INSERT INTO PELK_NOTAS_FISCAIS (IE, PERIODO, TIPO_DECLARACAO, TIPO, NUM_NOTA, MODELO, SERIE,"
                            " SUB_SERIE, CFOP, DATAEMISSAO, DATAENTRADA, UF_REMET_DEST, CNPJ_REMET_DEST, VAL_TOT_NOTA,"
                            " VAL_BASE_CALCULO, VAL_ICMS_CALC, VAL_ALIQUOTA, CANCELADA)"
                            " VALUES (%1, '202403', '1', '2', 777, '55', '3', '', 5102, '2024-03-05', '2024-03-05', 'QX',"
                            " '11222333000181', 10, 10, 1.7, 17, '0')")
                 .arg(IE));
}

void guardarLeitura()
{
    executar(QStringLiteral("DELETE FROM PELK_ECF_Situacao_Tributaria"));
    executar(QStringLiteral("DELETE FROM PELK_ECF"));
    executar(QStringLiteral("INSERT INTO PELK_ECF (IE, PERIODO, TIPO, NUMECF, SERIEECF, DATAEMISSAO, MODELODOC,"
                            " COOINICIAL, COOFINAL, NUMCRZ, GTINICIODIA, GTFIMDIA, VENDABRUTA, ICMSACUM)"
                            " VALUES (%1, '202403', '1', 4, 'S1', '2024-03-05', '2D', 10, 20, '7', 500, 600, 100, 17)")
                 .arg(IE));
    executar(QStringLiteral("INSERT INTO PELK_ECF_Situacao_Tributaria (IE, PERIODO, TIPO, NUMECF, DATAEMISSAO, SITUACAO,"
                            " VALIMPOSTO, ICMSDebito) VALUES (%1, '202403', '1', 4, '2024-03-05', '1700', 100, 17)")
                 .arg(IE));
}

}  // namespace

class TstPendencias : public QObject {
    Q_OBJECT
    std::unique_ptr<Ambiente> amb;
    int listaMostrada = 0;
    GravadorMensagens &msgs() { return amb->mensagens(); }

private slots:
    void initTestCase()
    {
        amb = std::make_unique<Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        servicos::registrar(servicos::nomes::ListaDeclaracoes, [this](QWidget *) { ++listaMostrada; });
    }
    void cleanupTestCase()
    {
        servicos::limpar();
        limparRegistrosDec0003();
        amb.reset();
    }
    void init()
    {
        msgs().limpar();
        listaMostrada = 0;
        ModPelk::Dec0003_bolMudouRegime = false;
    }

    // ---- closing -------------------------------------------------------------------------------

    // An incoming invoice typed on its sheet and not saved, then the form closed: the toolbar asks
    // Sim / Não, the main window (closing the form with itself) Sim / Não / Cancelar. Não throws
    // the typing away, Cancelar keeps everything open as it was; Sim saves the invoice — a refusal
    // keeps the form open with the fields as typed, and a saved one still asks for the assessment
    // it changed before the declaration may close.
    void fecharComDocumentoDigitado_data()
    {
        QTest::addColumn<bool>("pelaJanela");
        QTest::addColumn<bool>("completa");
        QTest::addColumn<QList<Resposta>>("respostas");
        QTest::addColumn<QStringList>("textos");   // "*" stands for the refusal's own text
        QTest::addColumn<bool>("fechou");
        QTest::addColumn<int>("gravadas");
        using R = QList<Resposta>;
        const QStringList soPergunta{Pergunta};
        QTest::newRow("janela, cancelar") << true << true << R{Resposta::Cancelar} << soPergunta << false << 0;
        QTest::newRow("janela, não") << true << true << R{Resposta::Nao} << soPergunta << true << 0;
        QTest::newRow("janela, sim, recusada")
            << true << false << R{Resposta::Sim} << QStringList{Pergunta, "*", NaoGravou} << false << 0;
        QTest::newRow("janela, sim, gravada") << true << true << R{Resposta::Sim, Resposta::Ok, Resposta::Nao}
                                              << QStringList{Pergunta, Guardado, Apurar} << false << 1;
        QTest::newRow("barra, não") << false << true << R{Resposta::Nao} << soPergunta << true << 0;
        QTest::newRow("barra, sim, recusada")
            << false << false << R{Resposta::Sim} << QStringList{Pergunta, "*", NaoGravou} << false << 0;
        QTest::newRow("barra, sim, gravada") << false << true << R{Resposta::Sim, Resposta::Ok, Resposta::Nao}
                                             << QStringList{Pergunta, Guardado, Apurar} << false << 1;
    }
    void fecharComDocumentoDigitado()
    {
        QFETCH(bool, pelaJanela);
        QFETCH(bool, completa);
        QFETCH(QList<Resposta>, respostas);
        QFETCH(QStringList, textos);
        QFETCH(bool, fechou);
        QFETCH(int, gravadas);
        auto f = abrirFichas();
        QVERIFY(f);
        f->TabDec()->setCurrentIndex(FichaEntradas);
        if (completa)
            preencher(*f, campos(notaEntrada(), "TxtNumNota="));
        digitar(*f, "TxtNumNota", "123");
        // The user went on to another sheet before closing.
        f->TabDec()->setCurrentIndex(FichaSaidas);
        QSignalSpy descarregou(f.get(), &Dec0003::descarregado);
        msgs().limpar();
        for (Resposta r : respostas)
            msgs().responder(r);

        if (pelaJanela)
            QCOMPARE(f->close(), fechou);
        else
            QTest::mouseClick(f->Toolbar1()->widgetForAction(f->botao(6)), Qt::LeftButton);

        QCOMPARE(descarregou.size(), fechou ? 1 : 0);
        QCOMPARE(listaMostrada, fechou && !pelaJanela ? 1 : 0);
        const QStringList vistos = msgs().textos();
        QCOMPARE(vistos.size(), textos.size());
        for (int i = 0; i < textos.size(); ++i)
            if (textos.at(i) != QLatin1String("*"))
                QCOMPARE(vistos.at(i), textos.at(i));
        const Mensagem &pergunta = msgs().mostradas().first();
        QCOMPARE(pergunta.titulo, QStringLiteral("Aviso do Sistema"));
        QCOMPARE(pergunta.icone, Icone::Exclamacao);
        QCOMPARE(pergunta.botoes, pelaJanela ? Botoes::SimNaoCancelar : Botoes::SimNao);
        QCOMPARE(notas(), gravadas);
        if (!fechou && gravadas == 0) {
            // Nothing typed was lost: the form shows it still.
            QCOMPARE(texto(*f, "TxtNumNota"), QStringLiteral("123"));
        }
    }

    // Nothing typed, or a listed document loaded and left as shown: the form closes without a
    // question.
    void fecharSemNadaDigitado_data()
    {
        QTest::addColumn<bool>("carregada");
        QTest::newRow("vazia") << false;
        QTest::newRow("documento carregado") << true;
    }
    void fecharSemNadaDigitado()
    {
        QFETCH(bool, carregada);
        auto f = abrirFichas();
        QVERIFY(f);
        guardarSaida();
        QVERIFY(f->Carrega_List_Notas());
        f->TabDec()->setCurrentIndex(FichaSaidas);
        if (carregada) {
            digitar(*f, "txtSSerie", "9");
            clicar(f->LtvSaidas(), 0);
            QCOMPARE(texto(*f, "txtSNumNota"), QStringLiteral("777"));
        }
        msgs().limpar();
        QVERIFY(f->close());
        QCOMPARE(msgs().textos(), QStringList());
    }

    // ---- clearing --------------------------------------------------------------------------------

    // The toolbar's clear on the incoming-invoice sheet empties the other document sheets too: an
    // outgoing invoice and an ECF reading loaded from their lists are cleared with it (the
    // reading's situations emptied and their frame disabled again).
    void limparEsvaziaAsOutrasFichas()
    {
        auto f = abrirFichas();
        QVERIFY(f);
        guardarSaida();
        guardarLeitura();
        QVERIFY(f->Carrega_List_Notas());
        QVERIFY(f->Carrega_List_ECF());
        f->TabDec()->setCurrentIndex(FichaSaidas);
        clicar(f->LtvSaidas(), 0);
        QCOMPARE(texto(*f, "txtSNumNota"), QStringLiteral("777"));
        f->TabDec()->setCurrentIndex(FichaECF);
        clicar(f->LtvECF(), 0);
        QCOMPARE(texto(*f, "Txt4NumECF"), QStringLiteral("4"));
        QCOMPARE(f->LtvST()->rowCount(), 1);

        f->TabDec()->setCurrentIndex(FichaEntradas);
        digitar(*f, "TxtNumNota", "55");
        ModPelk::bolApurado = true;
        QTest::mouseClick(f->Toolbar1()->widgetForAction(f->botao(1)), Qt::LeftButton);

        QCOMPARE(texto(*f, "TxtNumNota"), QString());
        QCOMPARE(texto(*f, "txtSNumNota"), QString());
        QCOMPARE(texto(*f, "MskSEmissao"), QStringLiteral("__/__/____"));
        QCOMPARE(f->CmbSUFDest()->currentIndex(), -1);
        QCOMPARE(texto(*f, "Txt4NumECF"), QString());
        QCOMPARE(f->LtvST()->rowCount(), 0);
        QVERIFY(!f->findChild<QWidget *>("FraSituacao")->isEnabled());
        QVERIFY(!ModPelk::bolApurado);
        QCOMPARE(f->LtvSaidas()->selectedRow(), -1);
        QCOMPARE(f->LtvSaidas()->rowCount(), 1);
        QVERIFY(msgs().textos().isEmpty());
    }

    // A clear — the toolbar's, or the one after a save — leaves alone another sheet on which the
    // user has typed a document and not saved it: that sheet keeps every field, until it is
    // cleared itself.
    void limparPoupaDocumentoDigitadoEmOutraFicha_data()
    {
        QTest::addColumn<bool>("gravando");
        QTest::newRow("limpar") << false;
        QTest::newRow("gravar") << true;
    }
    void limparPoupaDocumentoDigitadoEmOutraFicha()
    {
        QFETCH(bool, gravando);
        auto f = abrirFichas();
        QVERIFY(f);
        f->TabDec()->setCurrentIndex(FichaSaidas);
        digitar(*f, "txtSNumNota", "456");
        digitar(*f, "txtSSerie", "2");

        f->TabDec()->setCurrentIndex(FichaEntradas);
        if (gravando) {
            preencher(*f, notaEntrada());
            gravar(*f);
            QCOMPARE(msgs().textos(), QStringList{Guardado});
            QCOMPARE(notas(), 1);
        } else {
            digitar(*f, "TxtNumNota", "55");
            QTest::mouseClick(f->Toolbar1()->widgetForAction(f->botao(1)), Qt::LeftButton);
        }
        QCOMPARE(texto(*f, "TxtNumNota"), QString());
        QCOMPARE(texto(*f, "txtSNumNota"), QStringLiteral("456"));
        QCOMPARE(texto(*f, "txtSSerie"), QStringLiteral("2"));

        // Cleared on its own sheet, it is empty; nothing typed is left to ask about.
        f->TabDec()->setCurrentIndex(FichaSaidas);
        QTest::mouseClick(f->Toolbar1()->widgetForAction(f->botao(1)), Qt::LeftButton);
        QCOMPARE(texto(*f, "txtSNumNota"), QString());
        QVERIFY(!f->fichaDigitada(FichaSaidas));
    }

    // The item sheets' boxes are the declaration's amounts, which the close stores: a clear of a
    // document sheet leaves what was typed there (the June sheet's employees) as it is.
    void limparNaoTocaAsFichasDeItens()
    {
        DadosDeclaracao d;
        d.periodo = QStringLiteral("06/2024");
        auto f = abrirFichas(d);
        QVERIFY(f);
        f->TabDec()->setCurrentIndex(FichaAnuais);
        digitar(*f, "TxtFunc", "12");
        f->TabDec()->setCurrentIndex(FichaEntradas);
        digitar(*f, "TxtNumNota", "55");
        QTest::mouseClick(f->Toolbar1()->widgetForAction(f->botao(1)), Qt::LeftButton);
        QCOMPARE(texto(*f, "TxtNumNota"), QString());
        QCOMPARE(texto(*f, "TxtFunc"), QStringLiteral("12"));
    }
};

PELK_TESTE(TstPendencias)
#include "tst_pendencias.moc"
