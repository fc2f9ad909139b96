// Opening the declaration form: which sheets a declaration's month, regime and taxpayer show and
// enable, the lists, combos and grids it sets up, the order of the loaders, the read-only lock and
// the sheets no subsystem has plugged in yet.
#include "ProgramaTestes.h"
#include "Contexto.h"
#include "ApoioFormulario.h"
#include "ListView.h"

#include <QAction>
#include <QSignalSpy>
#include <QToolBar>

using namespace pelk;
using namespace pelk::formulario;
using namespace pelk::teste;

namespace {

// Every control the read-only lock switches, by sheet.
const QStringList BloqueadosFicha0 = {"Frame4", "Frame7", "FrameEntrada"};
const QStringList BloqueadosFicha1 = {"Frame6", "Frame5", "FrameSaida"};
const QStringList BloqueadosFicha2 = {"Frame9", "Frame10"};
const QStringList BloqueadosFicha3 = {"Frame12", "Txt4NumECF", "Txt4SerieECF", "Msk4DataEmissao", "cmbModeloDoc"};
const QStringList BloqueadosFicha4 = {"Frame15", "Frame16", "Frame18"};
const QStringList BloqueadosFicha5 = {"Frame27"};
const QStringList BloqueadosFicha6 = {"fmeFaturamento", "fmeDebitoImposto", "fmeApuracaoImposto", "fmeCreditoImposto"};
// Sheet 8's names are never passed to travando and are not among the twenty-six names counted in
// somenteLeituraBloqueiaOsControles; TxtValApurado is even expected to stay enabled there, because
// the payments sheet does its own locking.
const QStringList BloqueadosFicha8 = {"TxtValApurado", "TxtValRecolhido", "TxtValArecolher"};

}  // namespace

// Every test function shares the same database, fake main window, call log and fake frame, so init
// must reset whatever a previous test could have changed before each function runs.
class TstCarga : public QObject {
    Q_OBJECT
    std::unique_ptr<Ambiente> amb;
    // Its barraHabilitada flag shows whether the main toolbar is still enabled; init sets it to
    // true, so a test that finds it false proves that loading the form turned it off.
    JanelaFalsa janela;
    // Collects procedure names in the order they are called; carregadoresNaOrdem compares this
    // list with the expected loader sequence.
    Registro log;
    // Once registrarQuadroFalso hooks it in, habilitar records every enable request in order. A
    // read-only load leaves {false}; a later ordinary load appends true, giving {false, true}.
    QuadroFalso quadro;

    // The recorder lives inside amb, so it becomes invalid once amb is reset; cleanupTestCase
    // uninstalls the message service before dropping the environment for this reason.
    GravadorMensagens &msgs() { return amb->mensagens(); }

    // Builders for sheets 0 to 8 with every locked control and the controls that must stay free.
    void registrarFichasCompletas()
    {
        // Each sheet builder receives the names the read-only lock should switch. TxtNumNota is
        // the field that somenteLeituraBloqueiaOsControles expects IniciarEmCampo(0) to focus.
        registrarFicha(0, entregando(0,
                                     [](Dec0003 &f, QWidget *pagina) {
                                         // The generic builder runs first, so Frame4 already
                                         // exists when the extra field asks for it as its parent;
                                         // with the order swapped, findChild would return null.
                                         construtor(BloqueadosFicha0, [](Dec0003 &form) {
                                             return QList<QWidget *>{form.LtvEntradas()};
                                         })(f, pagina);
                                         // The invoice number sits in the invoice-data frame.
                                         auto *numero = new QLineEdit(f.findChild<QWidget *>(QStringLiteral("Frame4")));
                                         // The tests look this field up by object name, so it must
                                         // carry exactly this name.
                                         numero->setObjectName(QStringLiteral("TxtNumNota"));
                                     },
                                     NomesInterface::travando(BloqueadosFicha0, QStringLiteral("TxtNumNota"))));
        // Sheets 1 to 5 use the same pattern: their locked frames and fields, plus the form's list
        // view for that sheet.
        registrarFicha(1, entregando(1, construtor(BloqueadosFicha1, [](Dec0003 &f) { return QList<QWidget *>{f.LtvSaidas()}; }),
                                     NomesInterface::travando(BloqueadosFicha1)));
        registrarFicha(2, entregando(2, construtor(BloqueadosFicha2, [](Dec0003 &f) { return QList<QWidget *>{f.LtvTaloes()}; }),
                                     NomesInterface::travando(BloqueadosFicha2)));
        registrarFicha(3, entregando(3, construtor(BloqueadosFicha3, [](Dec0003 &f) { return QList<QWidget *>{f.LtvECF()}; }),
                                     NomesInterface::travando(BloqueadosFicha3)));
        registrarFicha(4, entregando(4, construtor(BloqueadosFicha4, [](Dec0003 &f) { return QList<QWidget *>{f.LsvNFtrans()}; }),
                                     NomesInterface::travando(BloqueadosFicha4)));
        registrarFicha(5, entregando(5, construtor(BloqueadosFicha5, [](Dec0003 &f) { return QList<QWidget *>{f.LstSubst()}; }),
                                     NomesInterface::travando(BloqueadosFicha5)));
        // The three extra frames are built but not passed to travando, and the lock test expects
        // them to stay enabled.
        registrarFicha(6, entregando(6, construtor(BloqueadosFicha6 + QStringList{"fmeBaseFecop", "fmeRegimeAtacadista", "Frame8"}),
                                     NomesInterface::travando(BloqueadosFicha6)));
        // Sheet 7 gives the lock no names, only the incentivo flag. Its builder creates the labels
        // and fields whose visibility and text the caption checks in
        // fichasPorMesRegimeEContribuinte depend on.
        NomesInterface incentivo;
        incentivo.incentivo = true;
        registrarFicha(7, entregando(7,
                                     construtor({"fmeIncentivoFiscal", "lblIncentivoFiscal(0)", "lblIncentivoFiscal(310)",
                                                 "lblIncentivoFiscal(305)", "txtIncentivoFiscal(305)",
                                                 "lblIncentivoFiscal(306)", "txtIncentivoFiscal(306)"},
                                                [](Dec0003 &f) {
                                                    // Both incentive grids go on the sheet; the caption
                                                    // tests expect exactly one of them to be hidden.
                                                    return QList<QWidget *>{f.GrdIncentivo(), f.GrdIncentivoCred()};
                                                }),
                                     incentivo));
        // The payments sheet locks its own controls: the form names none of them.
        registrarFicha(8, construtor(BloqueadosFicha8 + QStringList{"GrdRecolhimento", "CmdDare", "TxtDareObs",
                                                                    "spnSelecioneReceita"}));
        // Without this hook, the enable requests sent to the payments frame would not appear in
        // quadro.habilitar.
        registrarQuadroFalso(quadro);
    }

private slots:
    // One new database serves the whole run. The message service and the main window are installed
    // here and removed in reverse order in cleanupTestCase.
    void initTestCase()
    {
        amb = std::make_unique<Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        instalarServicoMensagens(&msgs());
        definirJanelaPrincipal(&janela);
    }
    void cleanupTestCase()
    {
        definirJanelaPrincipal(nullptr);
        instalarServicoMensagens(nullptr);
        amb.reset();
    }
    void init()
    {
        // Records, messages, log, fake frame and the two global flags outlive each test function,
        // so all of them are cleared here to keep one case from leaking into the next.
        limparRegistrosDec0003();
        msgs().limpar();
        log.limpar();
        quadro = QuadroFalso();
        ModPelk::Dec0003_bolMudouRegime = false;
        ModPelk::bolApurado = false;
        // The toolbar starts enabled so that a later check for false really measures what the load
        // did.
        janela.barraHabilitada = true;
    }

    // Every row gives the declaration's period, regime, ECF-user flag, service-provider flag and
    // KOMR code as strings, together with the expected state of the optional sheets and the print
    // menu.
    void fichasPorMesRegimeEContribuinte_data()
    {
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QString>("ecf");
        QTest::addColumn<QString>("prestador");
        QTest::addColumn<QString>("komr");
        // Sheets 3, 5, 6, 7, 8, 9 as "V" visible and enabled, "D" visible and disabled, "-" hidden.
        QTest::addColumn<QString>("fichas");
        // The sheet 7 caption expected for the row; an empty value means sheet 7 is hidden and its
        // caption is not checked.
        QTest::addColumn<QString>("legenda7");
        // Print-menu entries 6, 7 and 8: "1" enabled.
        QTest::addColumn<QString>("menu");

        // In June sheet 9 becomes visible and print entry 8 is enabled. In the December row below,
        // sheet 5 appears instead of sheet 9 and entry 7 replaces entry 8.
        QTest::newRow("junho: informacoes anuais") << "06/2012" << "1" << "1" << "1" << "2" << "V-V-DV" << "" << "101";
        QTest::newRow("dezembro: intermunicipal") << "12/2012" << "1" << "1" << "1" << "2" << "VVV-D-" << "" << "110";
        QTest::newRow("outro mes") << "03/2013" << "2" << "1" << "1" << "1" << "V-V-D-" << "" << "100";
        // The ECF and provider flags set to "2" keep sheets 3 and 5 visible but disable them.
        QTest::newRow("dezembro sem ECF nem prestador") << "12/2012" << "1" << "2" << "2" << "2" << "DDV-D-" << "" << "110";
        // KOMR 3 shows sheet 7 disabled in both rows; only the caption changes at 09/2012, from
        // "Incentivo Fiscal" to "Apurar Crédito Presumido".
        QTest::newRow("KOMR 3 antes de 201209") << "08/2012" << "1" << "1" << "1" << "3" << "V-VDD-"
                                                  << "Incentivo Fiscal" << "100";
        QTest::newRow("KOMR 3 em 201209") << "09/2012" << "1" << "1" << "1" << "3" << "V-VDD-"
                                            << "Apurar Crédito Presumido" << "100";
        QTest::newRow("KOMR 4 em 2013") << "02/2013" << "1" << "1" << "1" << "4" << "V-VDD-"
                                          << "Apurar Crédito Presumido" << "100";
        QTest::newRow("KOMR 1 nunca credito presumido") << "02/2013" << "1" << "1" << "1" << "1" << "V-VDD-"
                                                          << "Incentivo Fiscal" << "100";
        // KOMR 2 under regime 1, and regime 4 under any KOMR, hide sheet 7 entirely.
        QTest::newRow("KOMR 2 sem incentivo") << "02/2013" << "1" << "1" << "1" << "2" << "V-V-D-" << "" << "100";
        QTest::newRow("regime 4 sem incentivo") << "02/2013" << "4" << "1" << "1" << "3" << "V-V-D-" << "" << "100";
        // Under regime 5, from 03/2010 to 12/2012 sheets 6 and 8 and print entry 6 go away.
        // Outside that window sheet 8 shows enabled and entry 6 returns, as in 02/2010 and
        // 01/2013.
        QTest::newRow("simples 201002 fora da janela") << "02/2010" << "5" << "1" << "1" << "2" << "V---V-" << "" << "100";
        QTest::newRow("simples 201003 dentro") << "03/2010" << "5" << "1" << "1" << "2" << "V-----" << "" << "000";
        QTest::newRow("simples 201212 dentro") << "12/2012" << "5" << "1" << "1" << "2" << "VV----" << "" << "010";
        QTest::newRow("simples 201301 fora") << "01/2013" << "5" << "1" << "1" << "2" << "V---V-" << "" << "100";
    }
    void fichasPorMesRegimeEContribuinte()
    {
        QFETCH(QString, periodo);
        QFETCH(QString, regime);
        QFETCH(QString, ecf);
        QFETCH(QString, prestador);
        QFETCH(QString, komr);
        QFETCH(QString, fichas);
        QFETCH(QString, legenda7);
        QFETCH(QString, menu);
        // The full builders are needed so that sheets 3 and 7 contain the widgets these checks
        // look up.
        registrarFichasCompletas();
        // Every print plugged in: what greys entries 6 to 8 here is the month and the regime.
        for (int e = 1; e <= QuantidadeEntradasImpressao; ++e)
            registrarImpressao(e, [](const PedidoImpressao &) {});
        DadosDeclaracao d;
        d.periodo = periodo;
        d.regime = regime;
        d.ecf = ecf;
        d.prestador = prestador;
        d.komr = komr;
        prepararDeclaracao(d);
        auto f = abrirFormulario();

        // Position i of the fichas string describes sheet indices[i]; for "VVV-D-" this means 3, 5
        // and 6 enabled, 7 hidden, 8 disabled and 9 hidden.
        const int indices[] = {3, 5, 6, 7, 8, 9};
        for (int i = 0; i < 6; ++i) {
            const QChar esperado = fichas.at(i);
            const int ficha = indices[i];
            QString obtido = !f->TabDec()->isTabVisible(ficha) ? QStringLiteral("-")
                             : f->TabDec()->isTabEnabled(ficha) ? QStringLiteral("V")
                                                              : QStringLiteral("D");
            QVERIFY2(obtido == esperado, qPrintable(QStringLiteral("ficha %1: %2").arg(ficha).arg(obtido)));
        }
        // In every row, sheets 0, 1, 2 and 4 are shown and enabled whatever the period, regime or
        // taxpayer.
        for (int ficha : {0, 1, 2, 4}) {
            QVERIFY(f->TabDec()->isTabVisible(ficha));
            QVERIFY(f->TabDec()->isTabEnabled(ficha));
        }
        QCOMPARE(f->TabDec()->currentIndex(), 0);
        if (!legenda7.isEmpty()) {
            QCOMPARE(f->TabDec()->tabText(7), legenda7);
            // The caption decides which grid and which fields the sheet shows: the credit grid,
            // field 305 and label 306 appear only in presumed-credit mode.
            const bool presumido = legenda7 == QStringLiteral("Apurar Crédito Presumido");
            QCOMPARE(f->GrdIncentivo()->isHidden(), presumido);
            QCOMPARE(f->GrdIncentivoCred()->isHidden(), !presumido);
            QCOMPARE(f->findChild<QWidget *>(QStringLiteral("txtIncentivoFiscal(305)"))->isHidden(), !presumido);
            QCOMPARE(f->findChild<QWidget *>(QStringLiteral("lblIncentivoFiscal(306)"))->isHidden(), !presumido);
            // In presumed-credit mode the total label takes a new text as well.
            if (presumido)
                QCOMPARE(f->findChild<QLabel *>(QStringLiteral("lblIncentivoFiscal(310)"))->text(),
                         QStringLiteral("Total Credito Presumido"));
        }
        // Character i of menu matches print entry 6 + i, so "110" means entries 6 and 7 enabled
        // and entry 8 disabled.
        for (int i = 0; i < 3; ++i)
            QVERIFY2(f->entradaMenu(6 + i)->isEnabled() == (menu.at(i) == QLatin1Char('1')),
                     qPrintable(QStringLiteral("entrada %1").arg(6 + i)));
        // The form's fields take the header values exactly as prepared, with the period stored in
        // its key form.
        QCOMPARE(f->strPeriodo(), periodoChave(periodo));
        QCOMPARE(f->strUsuarioECF(), ecf);
        QCOMPARE(f->strPrestador(), prestador);
        QCOMPARE(int(f->intKOMR()), komr.toInt());
        // None of the rows should make the load display a message.
        QVERIFY(msgs().mostradas().isEmpty());
    }

    void estadoDoFormularioAposCarga()
    {
        DadosDeclaracao d;
        d.periodo = QStringLiteral("07/2015");
        d.fecop = QStringLiteral("1");
        d.tipo = QStringLiteral("2 - RETIFICADORA");
        prepararDeclaracao(d);
        auto f = abrirFormulario();
        // The title text, version included, is compared exactly as it appears.
        QCOMPARE(f->windowTitle(), QStringLiteral("PELK Eletrônica - Versão 2.1.6"));
        QCOMPARE(f->strFecopEspecial(), QStringLiteral("1"));
        QCOMPARE(f->objApuracao().IE(), IE);
        // The period "07/2015" is stored as year followed by month, "201507".
        QCOMPARE(f->objApuracao().Periodo(), QStringLiteral("201507"));
        // Only the leading number of "2 - RETIFICADORA" ends up in the declaration type, giving
        // 2.0.
        QCOMPARE(f->objApuracao().TipoDeclaracao(), 2.0);
        QCOMPARE(f->objItem().Periodo(), 0);
        // A freshly loaded form counts as saved, with nothing opened and no assessment pending.
        QVERIFY(f->bolDeclaracaoSalva());
        QVERIFY(!f->bolAbriuRecolhimento());
        QVERIFY(!f->bolAbriuAnuais());
        QVERIFY(!f->bolFaltaApurar());
        QVERIFY(!janela.barraHabilitada);
        // The leading space in " Apuração do Imposto" and the trailing space in "Informações
        // Anuais " are part of the expected captions.
        const char *const legendas[] = {"Notas Fiscais de Entradas", "Notas Fiscais de Saidas", "Saídas Talão", "ECF",
                                        "NF de Transporte (CTRC)", "Operação Intermunicipal", " Apuração do Imposto",
                                        "Incentivo Fiscal", "Recolhimentos no Período", "Informações Anuais "};
        for (int i = 0; i < 10; ++i)
            QCOMPARE(f->TabDec()->tabText(i), QString::fromUtf8(legendas[i]));
        // The toolbar: six buttons, the fifth never seen; the print menu's eight entries.
        QCOMPARE(f->botao(1)->text(), QStringLiteral("Cancelar"));
        QCOMPARE(f->botao(2)->text(), QStringLiteral("Livros Fiscais"));
        QCOMPARE(f->botao(3)->text(), QStringLiteral("Gravar"));
        QCOMPARE(f->botao(4)->text(), QStringLiteral("Excluir"));
        QVERIFY(!f->botao(5)->isVisible());
        QCOMPARE(f->botao(6)->text(), QStringLiteral("Sair"));
        // The double space in the expected text, and the spelling of the object name on the next
        // line, are matched exactly as they stand.
        QCOMPARE(f->entradaMenu(5)->text(), QStringLiteral("Livro de Registro de  Apuração do ICMS"));
        QCOMPARE(f->entradaMenu(8)->objectName(), QStringLiteral("MnuInfoAnualse"));
    }

    void mudancaDeRegimeObrigaNovaApuracao()
    {
        prepararDeclaracao(DadosDeclaracao());
        // The flag is set before opening, just as a regime change would leave it.
        ModPelk::Dec0003_bolMudouRegime = true;
        {
            // The inner scope destroys the first form before the second one opens.
            auto f = abrirFormulario();
            QVERIFY(f->bolFaltaApurar());
            // The load uses the flag up: it asks for a new assessment and clears the flag, so the
            // next form opened does not ask again.
            QVERIFY(!ModPelk::Dec0003_bolMudouRegime);
        }
        auto outra = abrirFormulario();
        QVERIFY(!outra->bolFaltaApurar());
    }

    // A read-only declaration stored under another regime opens as it is: looking it up as the
    // declaration list does rewrites neither its regime nor asks for a new assessment.
    void somenteLeituraDeOutroRegimeFicaComoEsta()
    {
        DadosDeclaracao d;
        d.estado = QStringLiteral("3");
        prepararDeclaracao(d);
        // Changing the context regime makes it differ from the regime stored in the declaration
        // ("1").
        pelk::Contexto::atual().definirRegime(pelk::Regime::Microempresa);
        // This is the same lookup the declaration list performs, using the default period 201405
        // that prepararDeclaracao stores.
        QVERIFY(ModPelk::BuscarDeclaracao(*pelk::ChaveDeclaracao::de(IE, QStringLiteral("201405"),
                                                                     QStringLiteral("1")), 1));
        // Both the regime and the read-only state "3" are still unchanged after the lookup.
        QCOMPARE(valor(QStringLiteral("SELECT REGIME || '/' || ESTADO FROM PELK_DECLARACAO")), QStringLiteral("1/3"));
        QVERIFY(!ModPelk::Dec0003_bolMudouRegime);
        auto f = abrirFormulario();
        QVERIFY(!f->bolFaltaApurar());
        // Opening the form does not rewrite the stored regime either.
        QCOMPARE(valor(QStringLiteral("SELECT REGIME FROM PELK_DECLARACAO")), QStringLiteral("1"));
    }

    void listasComSeusCabecalhos()
    {
        prepararDeclaracao(DadosDeclaracao());
        auto f = abrirFormulario();
        auto titulos = [](ListView *l) {
            QStringList t;
            for (int c = 0; c < l->columnCount(); ++c)
                t << l->columnTitle(c);
            return t;
        };
        // The three invoice lists share these headers, and each ends in an untitled column.
        const QStringList notas = {"Num.Nota", "Modelo", "Serie", "Sub-Serie", "CFOP", "UF", "CNPJ/CPF", "Vl.Total", ""};
        QCOMPARE(titulos(f->LtvEntradas()), notas);
        QCOMPARE(titulos(f->LtvSaidas()), notas);
        QCOMPARE(titulos(f->LsvNFtrans()), notas);
        QCOMPARE(titulos(f->LtvTaloes()), (QStringList{"Data Emissão", "Modelo", "Serie", "Sub-Serie", "Num.Inicio",
                                                       "Num.Final", "Valor Contábil", ""}));
        QCOMPARE(titulos(f->LtvECF()), (QStringList{"Data Emissão", "ECF", "COO Inicial", "COO Final", "N.CRZ",
                                                    "GT Inicio", "GT Final", "Venda Bruta", "ICMS Acumulado", ""}));
        QCOMPARE(titulos(f->LtvST()), (QStringList{"Situação Tributária", "Valor Acumulado", "ICMS Débito", ""}));
        QCOMPARE(titulos(f->LstSubst()),
                 (QStringList{"Tipo de Serviço", "Municipío", "CPF/CNPJ", "Total Entradas", "Total Saídas"}));
        // The tenth ECF column has zero width, so it stays out of sight.
        QCOMPARE(f->LtvECF()->columnWidth(9), 0);

        // Only the right-alignment bit is tested, so other alignment flags on the column do not
        // matter.
        auto direita = [](ListView *l, int c) { return bool(l->columnAlignment(c) & Qt::AlignRight); };
        QVERIFY(direita(f->LtvEntradas(), 7));
        QVERIFY(direita(f->LtvSaidas(), 7));
        // Unlike the entries and exits lists, the transport list leaves its total column
        // unaligned.
        QVERIFY(!direita(f->LsvNFtrans(), 7));
        QVERIFY(direita(f->LtvTaloes(), 6));
        QVERIFY(direita(f->LtvST(), 1) && direita(f->LtvST(), 2) && !direita(f->LtvST(), 0));
        QVERIFY(direita(f->LstSubst(), 3) && direita(f->LstSubst(), 4) && !direita(f->LstSubst(), 2));
        QVERIFY(f->LtvST()->columnWidth(1) < f->LtvST()->columnWidth(0));
    }

    void combosPorCodigo()
    {
        prepararDeclaracao(DadosDeclaracao());
        auto f = abrirFormulario();
        // Each UF combo holds one item for every row of the UF table, including foreign and
        // special codes.
        const int ufs = contar(QStringLiteral("SELECT count(*) FROM PELK_UF"));
        for (QComboBox *c : {f->cmbUFRem(), f->CmbSUFDest(), f->CmbUFTransp()}) {
            QCOMPARE(c->count(), ufs);
            QCOMPARE(c->itemText(0), QStringLiteral("AC - Acre"));
            // The combos are filled without choosing an item, so no default state is implied.
            QCOMPARE(c->currentIndex(), -1);   // nothing chosen until the user chooses
            QVERIFY(c->findText(QStringLiteral("QX - Ardena")) >= 0);
            QVERIFY(c->findText(QStringLiteral("EX - Exterior")) >= 0);
        }
        const int municipios = contar(QStringLiteral("SELECT count(*) FROM PELK_MUNICIPIO"));
        QCOMPARE(f->CmbMunicipios()->count(), municipios);
        QCOMPARE(f->CmbMunicipios()->currentIndex(), -1);
        QVERIFY(municipios > 0);
        const QString primeiro = valor(QStringLiteral("SELECT COD_MUNIC FROM PELK_MUNICIPIO ORDER BY NOME_MUNIC"));
        const QString nome = valor(QStringLiteral("SELECT NOME_MUNIC FROM PELK_MUNICIPIO ORDER BY NOME_MUNIC"));
        // The municipality code is left-padded to four digits before " - " and the name; for
        // example code 12 is shown as "0012 - " followed by the name. The first item is the first
        // municipality in name order.
        QCOMPARE(f->CmbMunicipios()->itemText(0), primeiro.rightJustified(4, QLatin1Char('0')) + QStringLiteral(" - ") + nome);
    }

    void gradesCriadasEVinculadas()
    {
        prepararDeclaracao(DadosDeclaracao());
        auto f = abrirFormulario();
        QCOMPARE(int(f->abgAnual().ColumnCount()), 2);
        QCOMPARE(int(f->abgIncentivo().ColumnCount()), 6);
        QCOMPARE(int(f->abgIncentivoCred().ColumnCount()), 5);
        QCOMPARE(int(f->abgAnual2().ColumnCount()), 3);
        QCOMPARE(int(f->abgAnual3().ColumnCount()), 3);
        QCOMPARE(int(f->abgCredito().ColumnCount()), 2);
        // The grid helpers are bound to the form's own grid widgets, not to copies.
        QCOMPARE(f->abgAnual().TDBGrid1(), f->GrdAnual());
        QCOMPARE(f->abgCredito().TDBGrid1(), f->GrdCredito());
        // The payments grid is the payments sheet's: the form makes none.
        QVERIFY(!f->findChild<QWidget *>(QStringLiteral("GrdRecolhimento")));
        // The annual grids get their rows at load.
        QCOMPARE(f->abgAnual().RowCount(), 15);
        QCOMPARE(f->abgAnual2().RowCount(), 5);
        QCOMPARE(f->abgAnual3().RowCount(), 5);
    }

    void carregadoresNaOrdem()
    {
        const QList<Procedimento> carregadores = {
            procedimentos::Carrega_Grade_Ocorrencias, procedimentos::Carrega_List_ECF,
            procedimentos::Carrega_Grade_Recolhimento, procedimentos::Carrega_List_Notas,
            procedimentos::Carrega_List_SerieD, procedimentos::Carrega_List_Notas_Trans,
            procedimentos::Carrega_List_Servicos, procedimentos::Carrega_Grade_IncentivoFiscal};
        QStringList ordem;
        for (const Procedimento &n : carregadores) {
            // The spy logs each loader's name when it runs; the expected order is the order of the
            // carregadores list.
            registrarEspiao(log, n);
            ordem << n.nome;
        }
        // The credit-detail loader reads the period from the assessment context, set before it.
        QString periodoVisto;
        int ufsVistas = -1;
        // The replacement logs its own name so that the order check still sees the first loader.
        substituirProcedimento(procedimentos::Carrega_Grade_Ocorrencias, [&](Dec0003 &f) {
            log.chamadas << procedimentos::Carrega_Grade_Ocorrencias;
            // What this loader sees shows the state at its turn: the period already in the
            // assessment context and the UF combo still empty.
            periodoVisto = f.objApuracao().Periodo();
            ufsVistas = f.cmbUFRem()->count();
            return true;
        });
        prepararDeclaracao(DadosDeclaracao());
        auto f = abrirFormulario();
        QCOMPARE(log.chamadas, ordem);
        QCOMPARE(periodoVisto, QStringLiteral("201405"));
        // Zero UF items means the combos are filled only after this first loader has run.
        QCOMPARE(ufsVistas, 0);
        QCOMPARE(msgs().mostradas().size(), 0);
    }

    // The form locks its twenty-six controls and asks the payments sheet to lock its own.
    void somenteLeituraBloqueiaOsControles()
    {
        registrarFichasCompletas();
        DadosDeclaracao d;
        d.periodo = QStringLiteral("06/2013");
        d.komr = QStringLiteral("1");
        d.estado = QStringLiteral("3");
        prepararDeclaracao(d);
        auto f = abrirFormulario();
        // Focus checks need the window shown and active.
        f->show();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        const QStringList bloqueados = BloqueadosFicha0 + BloqueadosFicha1 + BloqueadosFicha2 + BloqueadosFicha3
                                       + BloqueadosFicha4 + BloqueadosFicha5 + BloqueadosFicha6
                                       + QStringList{"Frame26", "GrdAnual", "GrdAnual2", "GrdAnual3", "Frame3"};
        // The seven lists hold 3, 3, 2, 5, 3, 1 and 4 names; adding the five annual controls gives
        // 26.
        QCOMPARE(bloqueados.size(), 26);
        // The read-only load sent one disable request to the payments frame.
        QCOMPARE(quadro.habilitar, QList<bool>{false});
        // Enabled as far as its own sheet goes (sheets 7 and 8 start disabled whatever the lock).
        auto livre = [](Dec0003 &form, QWidget *w) {
            for (int i = 0; i < 10; ++i)
                if (form.pagina(i)->isAncestorOf(w))
                    return w->isEnabledTo(form.pagina(i));
            // Controls outside every page fall back to their plain enabled state.
            return w->isEnabled();
        };
        for (const QString &n : bloqueados) {
            QWidget *w = f->findChild<QWidget *>(n);
            QVERIFY2(w, qPrintable(n));
            QVERIFY2(!livre(*f, w), qPrintable(n));
        }
        // These controls must stay enabled under the lock: the list views, the extra sheet 6
        // frames, the incentive frame and the controls the payments sheet locks for itself.
        for (const char *n : {"LtvEntradas", "LtvSaidas", "LtvTaloes", "LtvECF", "LsvNFtrans", "fmeBaseFecop",
                              "fmeRegimeAtacadista", "Frame8", "fmeIncentivoFiscal", "CmdDare", "TxtDareObs",
                              "TxtValApurado", "GrdRecolhimento"})
            QVERIFY2(livre(*f, f->findChild<QWidget *>(QLatin1String(n))), n);
        // The lock spares the form's own toolbar.
        QVERIFY(f->Toolbar1()->isEnabled());
        // The first field cannot take the focus.
        f->TabDec()->setFocus();
        f->IniciarEmCampo(0);
        QVERIFY(!f->findChild<QWidget *>(QStringLiteral("TxtNumNota"))->hasFocus());

        // An ordinary declaration leaves them enabled and the first field takes the focus.
        d.estado = QStringLiteral("1");
        prepararDeclaracao(d);
        auto g = abrirFormulario();
        g->show();
        QVERIFY(QTest::qWaitForWindowActive(g.get()));
        for (const QString &n : bloqueados)
            QVERIFY2(livre(*g, g->findChild<QWidget *>(n)), qPrintable(n));
        // The ordinary load adds its own request to the earlier one, giving {false, true}.
        QCOMPARE(quadro.habilitar, (QList<bool>{false, true}));
        g->TabDec()->setFocus();
        // QTRY waits because focus does not arrive immediately.
        QTRY_VERIFY(g->TabDec()->hasFocus());
        g->IniciarEmCampo(0);
        QTRY_VERIFY(g->findChild<QWidget *>(QStringLiteral("TxtNumNota"))->hasFocus());
    }

    void fichasSemSubsistemaFicamIndisponiveis()
    {
        // Only sheet 0 has a builder in this test; sheets 1 to 8 get nothing.
        registrarFicha(0, construtor({"TxtNumNota"}));
        prepararDeclaracao(DadosDeclaracao());
        auto f = abrirFormulario();
        // A registered sheet gets no unavailability notice.
        QVERIFY(!f->pagina(0)->findChild<QLabel *>(QStringLiteral("lblFichaIndisponivel")));
        // Every sheet without a builder, 1 to 8, shows the same notice text.
        for (int i = 1; i < 9; ++i) {
            auto *nota = f->pagina(i)->findChild<QLabel *>(QStringLiteral("lblFichaIndisponivel"));
            QVERIFY2(nota, qPrintable(QString::number(i)));
            QCOMPARE(nota->text(), QStringLiteral("Esta ficha não está disponível nesta versão do programa."));
        }
        // The annual sheet is the form's own.
        QVERIFY(!f->pagina(9)->findChild<QLabel *>(QStringLiteral("lblFichaIndisponivel")));
        // Sheet 9 is built by the form itself, so its grid is there even with no builder.
        QVERIFY(f->pagina(9)->isAncestorOf(f->GrdAnual()));
        // Shared controls no sheet placed are kept out of sight, still set up.
        QVERIFY(!f->pagina(6)->isAncestorOf(f->GrdCredito()));
        QCOMPARE(f->LtvECF()->columnCount(), 10);
    }

    void codigoKomrQueNaoENumero()
    {
        DadosDeclaracao d;
        // An empty KOMR cannot be read as a number.
        d.komr = QString();
        prepararDeclaracao(d);
        auto f = abrirFormulario();
        // The code falls back to 0, and the load reports the failure in exactly one message that
        // names the load routine.
        QCOMPARE(int(f->intKOMR()), 0);
        QCOMPARE(msgs().mostradas().size(), 1);
        QVERIFY(msgs().textos().first().contains(QStringLiteral("in PELK.Dec0003.Form_Load at line ")));
        // An absent KOMR is no "2": regime 1 shows the incentive sheet.
        QVERIFY(f->TabDec()->isTabVisible(7));
    }

    void cabecalhoVazioParaNaCarga()
    {
        prepararDeclaracao(DadosDeclaracao());
        // Clearing the context after preparing leaves the form with no header to load from.
        Contexto::atual().limpar();
        auto f = abrirFormulario();
        // The load stops early: no period, the toolbar stays disabled, the UF combo stays empty
        // and no message is shown.
        QVERIFY(f->strPeriodo().isEmpty());
        QVERIFY(!janela.barraHabilitada);
        QCOMPARE(f->cmbUFRem()->count(), 0);
        QVERIFY(msgs().mostradas().isEmpty());
    }
};

PELK_TESTE(TstCarga)
#include "tst_carga.moc"
