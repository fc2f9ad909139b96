// The payments sheet on the declaration form: the Simples Nacional set-up that clears it, the
// save that reports only what it stored, the amounts due keeping what was paid, and the DAR
// button with its revenue panel.
#include "ProgramaTestes.h"
#include "ApoioFormulario.h"
#include "Config.h"
#include "FichaApuracao.h"
#include "FichaRecolhimento.h"
#include "Visualizador.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScrollBar>

using namespace pelk;
using namespace pelk::formulario;
using namespace pelk::teste;

namespace {

// The sheet's grid and its model.
GradeDados *frGrade(Dec0003 &f)
{
    return recolhimento::gradeRecolhimento(f);
}

ABGrid *frModelo(Dec0003 &f)
{
    return recolhimento::modeloRecolhimento(f);
}

// A cell as the grid shows it ("" when empty).
QString frCelula(Dec0003 &f, int linha, int coluna)
{
    return GradeDados::textoExibido(frModelo(f)->ArrayGrid(qint16(coluna), linha - 1), GradeDados::FormatoPadrao);
}

// Six characters, one per revenue option sopTipoReceita(0) to (5), '1' when the option is enabled
// and '0' when not; "011000" means only options 1 and 2 can be chosen. All six buttons must exist.
QString frOpcoes(Dec0003 &f)
{
    QString r;
    for (int i = 0; i < 6; ++i)
        r += f.findChild<QRadioButton *>(QStringLiteral("sopTipoReceita(%1)").arg(i))->isEnabled() ? QLatin1Char('1')
                                                                                                : QLatin1Char('0');
    return r;
}

// Index of the first checked revenue option, or -1 when none of the six is checked.
int frMarcada(Dec0003 &f)
{
    for (int i = 0; i < 6; ++i)
        if (f.findChild<QRadioButton *>(QStringLiteral("sopTipoReceita(%1)").arg(i))->isChecked())
            return i;
    return -1;
}

// The report viewers a DAR opens are top-level windows, so they are counted and deleted through
// the application's window list.
QList<relatorios::VisualizadorRelatorio *> frVisualizadores()
{
    QList<relatorios::VisualizadorRelatorio *> r;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<relatorios::VisualizadorRelatorio *>(w))
            r << v;
    return r;
}

// A main window of 1366x768 less its toolbar, header strip and status bar, as the form meets it.
class FrJanelaMdi : public JanelaPrincipal {
public:
    // 768 less 640 leaves 128 pixels for the toolbar, header strip and status bar.
    FrJanelaMdi() { area.resize(1366, 640); }
    void abrirFilha(QWidget *f) override
    {
        // The form opens at its minimum size hint, so the layout is judged at the smallest size
        // the sub-window allows; it deletes itself on close.
        QMdiSubWindow *s = area.addSubWindow(f, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        s->setAttribute(Qt::WA_DeleteOnClose);
        s->resize(s->minimumSizeHint());
        s->show();
    }
    void habilitarBarraFerramentas(bool) override {}
    // The MDI area is the parent offered to the form; as a member it lives exactly as long as this
    // window.
    QWidget *janela() override { return &area; }
    QMdiArea area;
};

// What of the page is outside it or cut, one line per fault.
QString frCortes(QWidget *pagina)
{
    QStringList faltas;
    for (QWidget *w : pagina->findChildren<QWidget *>()) {
        // Hidden widgets, Qt's own internal children (names starting "qt_") and header views are
        // not judged.
        if (!w->isVisibleTo(pagina) || w->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<QHeaderView *>(w))
            continue;
        // Widgets without a name are reported by class name.
        const QString nome = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        // A widget counts as outside when any part of its rectangle, mapped into page coordinates,
        // leaves the page.
        if (!pagina->rect().contains(QRect(w->mapTo(pagina, QPoint(0, 0)), w->size())))
            faltas << nome + QStringLiteral(" fora da ficha");
        if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->fontMetrics().horizontalAdvance(b->text()) > b->width())
            faltas << nome + QStringLiteral(" cortado");
        // A data grid whose vertical scroll bar has any range does not show all its lines at once.
        if (auto *g = qobject_cast<GradeDados *>(w); g && g->verticalScrollBar()->maximum() > 0)
            faltas << nome + QStringLiteral(" rola");
    }
    // Empty when nothing is wrong, which is what the caller checks for.
    return faltas.join(QLatin1Char('\n'));
}

// An outgoing invoice of the declaration (period YYYYMM) with its substitution tax (invariant
// text), as the exits sheet stores it.
void frSaidaComSubstituicao(const QString &periodo, const QString &substituicao)
{
    // QString::arg with three strings fills %1, %2 and %3 in one pass. The substitution goes in
    // unquoted as a number, so it must be invariant text such as "70"; the period is quoted.
    executar(QStringLiteral("INSERT INTO PELK_NOTAS_FISCAIS (IE, PERIODO, TIPO_DECLARACAO, TIPO, NUM_NOTA, MODELO, SERIE,"
                            " SUB_SERIE, CFOP, UF_REMET_DEST, CNPJ_REMET_DEST, CANCELADA, VAL_TOT_NOTA, VAL_ICMS_SUBST)"
                            " VALUES (%1, '%2', '1', '2', 1, '01', '1', '0', 5102, 'QX', '11222333000181', '0', 1000, %3)")
                 .arg(IE, periodo, substituicao));
}

}  // namespace

// Payments-sheet tests over one database shared by the whole class; init() resets the rows, the
// trigger, messages, call log, fake assessment and module flags before each test, so each test
// starts from an empty declaration.
class TstFichaRecolhimento : public QObject {
    Q_OBJECT
    std::unique_ptr<Ambiente> amb;
    JanelaFalsa janela;
    // Calls seen by the spies and the fake assessment, in order.
    Registro log;
    ApuracaoFalsa falsa;

    GravadorMensagens &msgs() { return amb->mensagens(); }

    // Prepares a declaration for the period and regime, then opens the form over it with the
    // payments tab made usable.
    std::unique_ptr<Dec0003> abrir(const QString &periodo, const QString &regime)
    {
        DadosDeclaracao d;
        d.periodo = periodo;
        d.regime = regime;
        prepararDeclaracao(d);
        auto f = abrirFormulario();
        // Entering the assessment enables the sheet (its controls are disabled with it until then).
        f->TabDec()->setTabEnabled(FichaRecolhimento, true);
        return f;
    }

    // The declaration form with the program's own assessment and payments sheets, opened over the
    // stored items (item → invariant text) and an outgoing invoice with this substitution tax.
    std::unique_ptr<Dec0003> abrirComApuracaoReal(const QString &periodo, const QString &regime,
                                                  const QString &substituicao, const QMap<int, QString> &guardados)
    {
        // Registrations are cleared first, so the real assessment sheet replaces the fake one that
        // init() installed.
        limparRegistrosDec0003();
        apuracao::registrarFichaApuracao();
        recolhimento::registrarFichaRecolhimento();
        DadosDeclaracao d;
        d.periodo = periodo;
        d.regime = regime;
        prepararDeclaracao(d);
        executar(QStringLiteral("DELETE FROM PELK_NOTAS_FISCAIS"));
        // An empty substitution means the declaration has no outgoing invoice at all.
        if (!substituicao.isEmpty())
            frSaidaComSubstituicao(periodoChave(periodo), substituicao);
        for (auto it = guardados.cbegin(); it != guardados.cend(); ++it)
            guardarItem(it.key(), it.value());
        return abrirFormulario();
    }

private slots:
    void initTestCase()
    {
        // A single new database serves every test; per-test cleanup happens in init().
        amb = std::make_unique<Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        instalarServicoMensagens(&msgs());
        definirJanelaPrincipal(&janela);
        // Collection-agency code kept in the configuration for the whole run.
        gravarConfiguracao(chaves::CodigoOrgaoArrecadacao, QStringLiteral("0123"));
    }
    void cleanupTestCase()
    {
        // Services are removed before the environment that owns the message recorder is destroyed,
        // so nothing is left pointing into it.
        definirJanelaPrincipal(nullptr);
        instalarServicoMensagens(nullptr);
        amb.reset();
    }
    void init()
    {
        limparRegistrosDec0003();
        // Some tests create this trigger to refuse writes; as the database outlives each test, it
        // must go before the next one stores anything.
        executar(QStringLiteral("DROP TRIGGER IF EXISTS fr_recusa"));
        msgs().limpar();
        log.limpar();
        falsa = ApuracaoFalsa();
        // Module-wide flags survive between tests and are reset to their starting values.
        ModPelk::Dec0003_bolMudouRegime = false;
        ModPelk::bolApurado = false;
        recolhimento::registrarFichaRecolhimento();
        registrarApuracaoFalsa(log, falsa);
        // The spy logs Confirmar_Tab_07 under that name, which entradaNaFichaTravaEMostra checks
        // in the call order.
        registrarEspiao(log, procedimentos::Confirmar_Tab_07, true);
    }
    void cleanup()
    {
        // Viewers opened by a DAR are deleted, so the next test's viewer count starts at zero.
        for (auto *v : frVisualizadores())
            delete v;
    }

    void simplesNacionalSemRecolhimento_data()
    {
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<bool>("recusarExclusao");
        QTest::addColumn<QString>("estado");
        QTest::addColumn<int>("itensRestantes");
        // Simples Nacional (regime "5") declarations of these periods are marked assessed with no
        // payment items left.
        QTest::newRow("201003 marcada apurada") << "03/2010" << false << "1" << 0;
        QTest::newRow("201212 marcada apurada") << "12/2012" << false << "1" << 0;
        // A deletion that did nothing leaves the declaration to assess.
        QTest::newRow("exclusão recusada") << "03/2010" << true << "0" << 2;
        // In 01/2013 the declaration keeps its items and the payments tab stays visible.
        QTest::newRow("201301 tem a ficha") << "01/2013" << false << "0" << 2;
    }
    void simplesNacionalSemRecolhimento()
    {
        QFETCH(QString, periodo);
        QFETCH(bool, recusarExclusao);
        QFETCH(QString, estado);
        QFETCH(int, itensRestantes);
        DadosDeclaracao d;
        d.periodo = periodo;
        d.regime = QStringLiteral("5");
        prepararDeclaracao(d);
        // Two payment items in the 200 to 254 range that opening the form may clear.
        guardarItem(200, QStringLiteral("10"));
        guardarItem(221, QStringLiteral("5"));
        // The trigger aborts every deletion, so the clearing fails and nothing is removed.
        if (recusarExclusao)
            executar(QStringLiteral("CREATE TRIGGER fr_recusa BEFORE DELETE ON PELK_Itens_Declaracao "
                                    "BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
        auto f = abrirFormulario();
        QCOMPARE(estadoGuardado(), estado);
        QCOMPARE(contar(QStringLiteral("SELECT count(*) FROM PELK_Itens_Declaracao WHERE NUM_ITEM BETWEEN 200 AND 254")),
                 itensRestantes);
        // Only 01/2013 keeps the payments tab.
        QCOMPARE(f->TabDec()->isTabVisible(FichaRecolhimento), periodo == QLatin1String("01/2013"));
    }

    void gravarPelaBarra()
    {
        auto f = abrir(QStringLiteral("05/2014"), QStringLiteral("1"));
        guardarItem(215, QStringLiteral("3"));
        guardarItem(221, QStringLiteral("5"));
        QVERIFY(recolhimento::Busca_Valores_Tab_09(*f));
        // Typed as the grid keeps it: Brazilian text.
        frModelo(*f)->ArrayGrid(1, 5, QStringLiteral("1.234,50"));
        frModelo(*f)->ArrayGrid(2, 5, QStringLiteral("0,50"));
        frModelo(*f)->ArrayGrid(2, 1, QString());
        f->TabDec()->setCurrentIndex(FichaRecolhimento);
        msgs().limpar();
        // Saved through the form's bar with the payments sheet current; the success message must
        // be the only one.
        f->Confirmar(FichaRecolhimento);
        QCOMPARE(msgs().textos(), QStringList{QStringLiteral("Dados Guardados com sucesso")});
        QCOMPARE(itemGuardado(205), Moeda::deCentavos(123450));
        QCOMPARE(itemGuardado(225), Moeda::deCentavos(50));
        // Column 3 is assessed less paid: 1.234,50 − 0,50 = 1.234,00, stored as item 245.
        QCOMPARE(itemGuardado(245), Moeda::deCentavos(123400));
        // Item 215 is past the last line, and the save leaves it absent.
        QVERIFY(!itemGuardado(215));
        QVERIFY(!itemGuardado(221));
        // The total to pay is the sum of column 3.
        QCOMPARE(f->findChild<QLineEdit *>(QStringLiteral("TxtValArecolher"))->text(), QStringLiteral("1.234,00"));
    }

    void gravacaoRecusadaNaoEAnunciada()
    {
        auto f = abrir(QStringLiteral("05/2014"), QStringLiteral("1"));
        executar(QStringLiteral("CREATE TRIGGER fr_recusa BEFORE INSERT ON PELK_Itens_Declaracao "
                                "BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
        frModelo(*f)->ArrayGrid(1, 5, QStringLiteral("100,00"));
        msgs().limpar();
        // The save reports failure and must not announce success or store item 205.
        QVERIFY(!recolhimento::Confirmar_Tab_09(*f, 0));
        QVERIFY(!msgs().textos().contains(QStringLiteral("Dados Guardados com sucesso")));
        QVERIFY(!itemGuardado(205));
        // The grid keeps what the user typed.
        QCOMPARE(frModelo(*f)->ArrayGrid(1, 5).toString(), QStringLiteral("100,00"));
    }

    // QTest pairs this with devidoGuardaPagoEApuracao by name, wherever that test is declared.
    void devidoGuardaPagoEApuracao_data()
    {
        QTest::addColumn<bool>("abriuFicha");
        QTest::newRow("ficha nunca aberta") << false;
        // Entering the sheet saves the assessment before the grid was ever loaded.
        QTest::newRow("primeira entrada na ficha") << true;
    }
    // The load lays the fifteen lines with their captions and no amounts, and laying them again
    // does not make more.
    void linhasDeRecolhimento()
    {
        auto f = abrir(QStringLiteral("05/2014"), QStringLiteral("1"));
        const QStringList linhas = {"01 - Regime Normal",
                                    "02 - Regime Microempresa",
                                    "03 - Regime Especial Atacadista",
                                    "04 - Regime Especial Construtora",
                                    "05 - Substituição das Saídas",
                                    "06 - Substituição das Entradas",
                                    "07 - Antecipação Parcial",
                                    "08 - Diferencial de Alíquota",
                                    "09 - Importações",
                                    "10 - Antecipação Total",
                                    "11 - ICMS Outras hipoteses",
                                    "12 - FECOP (LEI Nº 5.622/06)",
                                    "13 - Regime Especial Medicamento",
                                    "14 - Taxa de Administração VELUM",
                                    "15 - Diferencial de Alíquota (Saída Interestadual)"};
        // The fifteen captions above, one line each.
        QCOMPARE(frModelo(*f)->RowCount(), 15);
        // The model draws into the same grid the sheet holds.
        QCOMPARE(frModelo(*f)->TDBGrid1(), frGrade(*f));
        QCOMPARE(frGrade(*f)->coluna(0).titulo, QStringLiteral("Descrição"));
        QCOMPARE(frGrade(*f)->coluna(3).titulo, QStringLiteral("ICMS a Recolher"));
        for (int n = 1; n <= 15; ++n) {
            QCOMPARE(frCelula(*f, n, 0), linhas.at(n - 1));
            for (int c = 1; c <= 3; ++c)
                QCOMPARE(frCelula(*f, n, c), QString());
        }
        // Loading a second time succeeds and still gives fifteen lines.
        QVERIFY(f->Carrega_Grade_Recolhimento());
        QCOMPARE(frModelo(*f)->grdArray().linhas(), 15);
    }

    // What the form hands over lands on the lines the sheet holds; a line beyond the largest
    // storable amount is refused whole with the reason; the paid amount is read back.
    void linhasEntreguesPeloFormulario()
    {
        auto f = abrir(QStringLiteral("05/2014"), QStringLiteral("1"));
        frModelo(*f)->ArrayGrid(2, 6, QStringLiteral("40,00"));
        frModelo(*f)->ArrayGrid(3, 11, QStringLiteral("9,00"));
        // A value past the largest amount a line can store.
        const Moeda alem = Moeda::lerBr(QStringLiteral("120.000.000.000,00")).value();
        f->mostrarNasLinhas({{5, {{1, Moeda::deCentavos(7000)}, {3, std::nullopt}}},
                             {12, {{1, Moeda::deCentavos(100)}, {3, alem}}},
                             {16, {{1, Moeda::deCentavos(100)}}}});
        QCOMPARE(frCelula(*f, 5, 1), QStringLiteral("70,00"));
        QCOMPARE(frCelula(*f, 5, 3), QString());
        QCOMPARE(frCelula(*f, 12, 1), QString());
        QCOMPARE(frCelula(*f, 12, 3), QStringLiteral("9,00"));
        QCOMPARE(frModelo(*f)->RowCount(), 15);
        QCOMPARE(msgs().textos(), QStringList{textoValorAcimaDoLimite(alem.padrao())});
        QCOMPARE(f->recolhidoNaLinha(7), std::optional<Moeda>(Moeda::deCentavos(4000)));
        // An empty paid cell on an existing line reads as zero; a missing line (16) reads as
        // nullopt.
        QCOMPARE(f->recolhidoNaLinha(10), std::optional<Moeda>(Moeda()));
        QCOMPARE(f->recolhidoNaLinha(16), std::optional<Moeda>());
    }

    // Entering the sheet locks its computed columns and offers the DAR; every change of sheet
    // closes the revenue choice.
    void entradaNaFichaTravaEMostra()
    {
        // Added to the spies, so its call shows in the log too.
        registrarEspiao(log, procedimentos::Calcula_Recolhimento_Devido);
        auto f = abrir(QStringLiteral("05/2014"), QStringLiteral("1"));
        // Disabled beforehand, so the check below shows that entering the sheet enables it.
        f->findChild<QWidget *>(QStringLiteral("CmdDare"))->setEnabled(false);
        f->TabDec()->setCurrentIndex(FichaRecolhimento);
        // Entering the sheet runs the assessment's tax due, saves the assessment sheet, then
        // computes the amounts due, in that order.
        QCOMPARE(log.chamadas, (QStringList{"Apuracao(ImpostoDevido)", "Confirmar_Tab_07", "Calcula_Recolhimento_Devido"}));
        // Description and the computed to-pay column are locked; assessed and paid stay editable.
        QVERIFY(frGrade(*f)->coluna(0).travada);
        QVERIFY(frGrade(*f)->coluna(3).travada);
        QVERIFY(!frGrade(*f)->coluna(1).travada);
        QVERIFY(!frGrade(*f)->coluna(2).travada);
        // Checked against the page, as the form is never shown.
        QVERIFY(f->findChild<QWidget *>(QStringLiteral("CmdDare"))->isEnabledTo(f->pagina(FichaRecolhimento)));
        f->findChild<QWidget *>(QStringLiteral("spnSelecioneReceita"))->show();
        // Leaving for another sheet hides the revenue panel.
        f->TabDec()->setCurrentIndex(0);
        QVERIFY(f->findChild<QWidget *>(QStringLiteral("spnSelecioneReceita"))->isHidden());
    }

    // A read-only declaration locks the grid and the totals; an ordinary one leaves them free.
    void somenteLeituraTravaAFicha_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<bool>("livre");
        // State "3" is read-only; "0" is an ordinary declaration.
        QTest::newRow("somente leitura") << "3" << false;
        QTest::newRow("comum") << "0" << true;
    }
    void somenteLeituraTravaAFicha()
    {
        QFETCH(QString, estado);
        QFETCH(bool, livre);
        DadosDeclaracao d;
        d.estado = estado;
        prepararDeclaracao(d);
        auto f = abrirFormulario();
        QWidget *pagina = f->pagina(FichaRecolhimento);
        for (const char *n : {"GrdRecolhimento", "TxtValApurado", "TxtValRecolhido", "TxtValArecolher"})
            QVERIFY2(f->findChild<QWidget *>(QLatin1String(n))->isEnabledTo(pagina) == livre, n);
        // The DAR observations stay editable even when the declaration is read-only.
        QVERIFY(f->findChild<QWidget *>(QStringLiteral("TxtDareObs"))->isEnabledTo(pagina));
    }

    void devidoGuardaPagoEApuracao()
    {
        QFETCH(bool, abriuFicha);
        auto f = abrir(QStringLiteral("05/2014"), QStringLiteral("1"));
        guardarItem(220, QStringLiteral("100"));
        guardarItem(208, QStringLiteral("7"));
        f->itens().definir(13, Moeda::deCentavos(100000));
        // Line 05 from the substitution tax of the exits.
        executar(QStringLiteral("DELETE FROM PELK_NOTAS_FISCAIS"));
        frSaidaComSubstituicao(QStringLiteral("201405"), QStringLiteral("70"));
        if (abriuFicha)
            f->TabDec()->setCurrentIndex(FichaRecolhimento);   // the entry computes what is due
        else
            QVERIFY(recolhimento::Calcula_Recolhimento_Devido(*f));
        QCOMPARE(itemGuardado(200), Moeda::deCentavos(100000));
        QCOMPARE(itemGuardado(220), Moeda::deCentavos(10000));
        QCOMPARE(itemGuardado(240), Moeda::deCentavos(90000));
        QCOMPARE(itemGuardado(204), Moeda::deCentavos(7000));
        QCOMPARE(itemGuardado(208), Moeda::deCentavos(700));
        QVERIFY(msgs().mostradas().isEmpty());
    }

    void entradaNaFichaComApuracaoReal()
    {
        // The program's own assessment sheet beside the payments sheet.
        limparRegistrosDec0003();
        apuracao::registrarFichaApuracao();
        recolhimento::registrarFichaRecolhimento();
        // Regime "2" with the real assessment sheet registered above.
        auto f = abrir(QStringLiteral("05/2014"), QStringLiteral("2"));
        guardarItem(205, QStringLiteral("80"));
        guardarItem(225, QStringLiteral("30"));
        guardarItem(215, QStringLiteral("9"));
        f->TabDec()->setCurrentIndex(FichaRecolhimento);
        QVERIFY(f->bolAbriuRecolhimento());
        // What was typed and paid before this opening survives the first store.
        QCOMPARE(itemGuardado(205), Moeda::deCentavos(8000));
        QCOMPARE(itemGuardado(225), Moeda::deCentavos(3000));
        QCOMPARE(itemGuardado(245), Moeda::deCentavos(5000));
        QVERIFY(!itemGuardado(215));
        QCOMPARE(f->findChild<QLineEdit *>(QStringLiteral("TxtValArecolher"))->text(), QStringLiteral("50,00"));
        // With 50,00 to pay the DAR button is enabled.
        QVERIFY(f->findChild<QWidget *>(QStringLiteral("CmdDare"))->isEnabled());
        QVERIFY2(msgs().mostradas().isEmpty(), qPrintable(msgs().textos().join(QLatin1Char('|'))));
    }

    // Lines 05 and 12 follow the assessment sheet as it stands when the payments sheet is
    // entered: bases typed after the assessment ran, FECOP in the periods in which leaving its
    // base computes nothing, and Simples Nacional, which has no assessment sheet at all.
    void linhasCalculadasNaEntradaDaFicha_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("substituicao");   // of the exits, invariant text ("": no invoice)
        QTest::addColumn<QVariantMap>("digitados");  // item → amount typed on the assessment sheet
        QTest::addColumn<QString>("linha05");        // "ICMS Apurado" as the sheet shows it once stored
        QTest::addColumn<QString>("linha12");
        // 15,00 less 2 % of 1.000,00 (never below zero), plus 5,1 % of 1.000,00.
        QTest::newRow("042 e 054 digitados após a apuração")
            << "1" << "05/2014" << "15" << QVariantMap{{"42", "1000"}, {"54", "1000"}} << "51,00" << "20,00";
        QTest::newRow("FECOP antes de 12/2007")
            << "1" << "05/2007" << "" << QVariantMap{{"41", "1000"}, {"42", "500"}} << "" << "30,00";
        QTest::newRow("Simples Nacional de 01/2013") << "5" << "01/2013" << "15" << QVariantMap{} << "15,00" << "";
    }
    void linhasCalculadasNaEntradaDaFicha()
    {
        QFETCH(QString, regime);
        QFETCH(QString, periodo);
        QFETCH(QString, substituicao);
        QFETCH(QVariantMap, digitados);
        QFETCH(QString, linha05);
        QFETCH(QString, linha12);
        // No items are stored beforehand; everything comes from typing on the assessment sheet.
        auto f = abrirComApuracaoReal(periodo, regime, substituicao, {});
        // Simples Nacional has no assessment tab to visit.
        if (f->TabDec()->isTabVisible(FichaApuracao))
            f->TabDec()->setCurrentIndex(FichaApuracao);
        for (auto it = digitados.cbegin(); it != digitados.cend(); ++it) {
            // The QVariantMap keys are item numbers as text.
            const int item = it.key().toInt();
            f->itens().definir(item, *Moeda::lerInvariante(it.value().toString()));
            // Leaving each item as the user would, so the assessment sheet takes the typed base.
            f->itens().sair(item);
        }
        f->TabDec()->setCurrentIndex(FichaRecolhimento);
        QCOMPARE(frCelula(*f, 5, 1), linha05);
        QCOMPARE(frCelula(*f, 12, 1), linha12);
        // An empty line is no stored item.
        QCOMPARE(itemGuardado(204), Moeda::lerBr(linha05));
        QCOMPARE(itemGuardado(211), Moeda::lerBr(linha12));
        QVERIFY2(msgs().mostradas().isEmpty(), qPrintable(msgs().textos().join(QLatin1Char('|'))));
    }

    // Line 07 is not the other-credit detail's under these regimes (typed, or kept as stored under
    // regime 3 in 201307): neither opening the declaration nor running the assessment, before or
    // after the payments sheet was opened, takes away what is stored there.
    void antecipacaoDigitadaSobrevive_data()
    {
        QTest::addColumn<QString>("regime");
        QTest::addColumn<QString>("periodo");
        QTest::newRow("Simples Nacional de 01/2013 ao abrir") << "5" << "01/2013";
        QTest::newRow("microempresa apurada") << "2" << "05/2014";
        QTest::newRow("atacadista apurada em 07/2013") << "3" << "07/2013";
    }
    void antecipacaoDigitadaSobrevive()
    {
        QFETCH(QString, regime);
        QFETCH(QString, periodo);
        auto f = abrirComApuracaoReal(periodo, regime, QString(),
                                      {{206, QStringLiteral("40")}, {226, QStringLiteral("15")}, {246, QStringLiteral("25")}});
        // Assessment, payments, assessment: the assessment runs both before and after the payments
        // sheet has been opened.
        if (f->TabDec()->isTabVisible(FichaApuracao)) {
            f->TabDec()->setCurrentIndex(FichaApuracao);
            f->TabDec()->setCurrentIndex(FichaRecolhimento);
            f->TabDec()->setCurrentIndex(FichaApuracao);
        }
        QCOMPARE(itemGuardado(206), std::optional<Moeda>(Moeda::deCentavos(4000)));
        QCOMPARE(itemGuardado(226), std::optional<Moeda>(Moeda::deCentavos(1500)));
        QCOMPARE(itemGuardado(246), std::optional<Moeda>(Moeda::deCentavos(2500)));
        f->TabDec()->setCurrentIndex(FichaRecolhimento);
        QCOMPARE(frCelula(*f, 7, 1), QStringLiteral("40,00"));
        QCOMPARE(frCelula(*f, 7, 3), QStringLiteral("25,00"));
        QCOMPARE(itemGuardado(206), std::optional<Moeda>(Moeda::deCentavos(4000)));
        QVERIFY2(msgs().mostradas().isEmpty(), qPrintable(msgs().textos().join(QLatin1Char('|'))));
    }

    void darDeMeioReal()
    {
        auto f = abrir(QStringLiteral("05/2014"), QStringLiteral("2"));
        f->TabDec()->setCurrentIndex(FichaRecolhimento);
        frModelo(*f)->ArrayGrid(1, 5, QStringLiteral("0,50"));
        QVERIFY(recolhimento::Confirmar_Tab_09(*f, 9));
        QCOMPARE(f->findChild<QLineEdit *>(QStringLiteral("TxtValArecolher"))->text(), QStringLiteral("0,50"));
        QVERIFY(f->findChild<QWidget *>(QStringLiteral("CmdDare"))->isEnabled());
        // Under regime "2" in 05/2014 the DAR opens directly: one viewer, no messages, and the
        // revenue panel never appears.
        recolhimento::CmdDare_Click(*f);
        QVERIFY2(msgs().mostradas().isEmpty(), qPrintable(msgs().textos().join(QLatin1Char('|'))));
        QCOMPARE(frVisualizadores().size(), 1);
        QVERIFY(f->findChild<QWidget *>(QStringLiteral("spnSelecioneReceita"))->isHidden());
    }

    void semValorParaDar()
    {
        auto f = abrir(QStringLiteral("05/2014"), QStringLiteral("2"));
        // With nothing stored the total is 0,00 and the DAR button is disabled.
        QVERIFY(recolhimento::Busca_Valores_Tab_09(*f));
        QCOMPARE(f->findChild<QLineEdit *>(QStringLiteral("TxtValArecolher"))->text(), QStringLiteral("0,00"));
        QVERIFY(!f->findChild<QWidget *>(QStringLiteral("CmdDare"))->isEnabled());
        // Clicked anyway, it only warns and opens no viewer.
        recolhimento::CmdDare_Click(*f);
        QCOMPARE(msgs().textos(), QStringList{QStringLiteral("Não existe valor para emissão de DAR.")});
        QVERIFY(frVisualizadores().isEmpty());
    }

    void painelDeReceitas_data()
    {
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("opcoes");
        QTest::addColumn<int>("marcada");
        // Options 1 and 2 offered with 1 checked in 201507; options 0 and 2 with 0 checked in
        // 201508.
        QTest::newRow("201507: regime em 113001") << "07/2015" << "011000" << 1;
        QTest::newRow("201508: regime em 113000") << "08/2015" << "101000" << 0;
    }
    void painelDeReceitas()
    {
        QFETCH(QString, periodo);
        QFETCH(QString, opcoes);
        QFETCH(int, marcada);
        auto f = abrir(periodo, QStringLiteral("1"));
        guardarItem(200, QStringLiteral("1000"));
        guardarItem(211, QStringLiteral("50"));
        QVERIFY(recolhimento::Busca_Valores_Tab_09(*f));
        QWidget *painel = f->findChild<QWidget *>(QStringLiteral("spnSelecioneReceita"));
        QWidget *dar = f->findChild<QWidget *>(QStringLiteral("CmdDare"));
        // Cancelling and pressing again offers the same choice.
        for (int vez = 0; vez < 2; ++vez) {
            // With a choice to make, the click shows the panel and disables the button until it is
            // cancelled or confirmed.
            recolhimento::CmdDare_Click(*f);
            QVERIFY(!painel->isHidden());
            QVERIFY(!dar->isEnabled());
            QCOMPARE(frOpcoes(*f), opcoes);
            QCOMPARE(frMarcada(*f), marcada);
            // Cancelling hides the panel and enables the button again, and the next click shows
            // the same options.
            recolhimento::cmdCancelarOpDAR_Click(*f);
            QVERIFY(painel->isHidden());
            QVERIFY(dar->isEnabled());
        }
        QVERIFY(frVisualizadores().isEmpty());
        QVERIFY(msgs().mostradas().isEmpty());
    }

    void gradeFiltraEConfere()
    {
        auto f = abrir(QStringLiteral("05/2014"), QStringLiteral("1"));
        GradeDados *g = frGrade(*f);
        // The handler takes the key code by reference and sets it to 0 to refuse the key; the
        // lambda returns what is left.
        auto tecla = [&](int linha, int coluna, int codigo) {
            g->setCurrentIndex(g->model()->index(linha - 1, coluna));
            int k = codigo;
            emit g->KeyPress(k);
            return k;
        };
        QCOMPARE(tecla(1, 1, '5'), 0);
        QCOMPARE(tecla(1, 2, '5'), int('5'));
        QCOMPARE(tecla(6, 1, ','), int(','));
        QCOMPARE(tecla(6, 1, '-'), 0);
        // Column 3 is computed and refuses typing.
        QCOMPARE(tecla(6, 3, '5'), 0);

        // A negative amount and a typed line 15 before 201512 are cancelled on commit.
        auto cancela = [&](int linha, int coluna, const QString &texto) {
            // The text is written first, then the commit handler decides through the cancel flag.
            g->setCurrentIndex(g->model()->index(linha - 1, coluna));
            frModelo(*f)->ArrayGrid(qint16(coluna), linha - 1, texto);
            bool cancelar = false;
            emit g->BeforeColUpdate(coluna, QVariant(), cancelar);
            return cancelar;
        };
        QVERIFY(cancela(6, 2, QStringLiteral("-5,00")));
        QVERIFY(!cancela(6, 2, QStringLiteral("5,00")));
        QVERIFY(cancela(15, 1, QStringLiteral("5,00")));

        // Paid above assessed: the paid amount is emptied and said so.
        frModelo(*f)->ArrayGrid(1, 7, QStringLiteral("80,00"));
        frModelo(*f)->ArrayGrid(2, 7, QStringLiteral("100,00"));
        g->setCurrentIndex(g->model()->index(7, 2));
        msgs().limpar();
        // Committing the paid column with the current cell on that line.
        emit g->AfterColUpdate(2);
        QCOMPARE(msgs().textos(), QStringList{recolhimento::RecolhidoMaiorQueApurado});
        QCOMPARE(msgs().mostradas().first().titulo, QStringLiteral("Ajuda de Preenchimento"));
        QCOMPARE(frModelo(*f)->ArrayGrid(2, 7).toString(), QString());
        // With the paid amount emptied, column 3 shows the full 80,00.
        QCOMPARE(frModelo(*f)->ArrayGrid(3, 7).value<Moeda>(), Moeda::deCentavos(8000));
        f->definirDeclaracaoSalva(true);
        // Any change in the grid marks the declaration unsaved.
        emit g->Change();
        QVERIFY(!f->bolDeclaracaoSalva());
    }

    void cabeEmTelaPequena()
    {
        FrJanelaMdi mdi;
        definirJanelaPrincipal(&mdi);
        mdi.area.show();
        // The area must be on screen before the form is laid out in it.
        QVERIFY(QTest::qWaitForWindowExposed(&mdi.area));
        DadosDeclaracao d;
        d.periodo = QStringLiteral("08/2015");
        prepararDeclaracao(d);
        completarProcedimentos();
        // The form is owned by its MDI sub-window, not by the test.
        Dec0003 *f = Dec0003::abrir();
        f->TabDec()->setTabEnabled(FichaRecolhimento, true);
        f->TabDec()->setCurrentIndex(FichaRecolhimento);
        // The sheet as it is while the user picks a revenue code.
        f->findChild<QWidget *>(QStringLiteral("spnSelecioneReceita"))->show();
        // Pending layout events settle the geometry before it is measured.
        QCoreApplication::processEvents();
        const QString faltas = frCortes(f->pagina(FichaRecolhimento));
        // Deleting the sub-window deletes the form as its child; this and restoring the fake
        // window happen before the check, because QVERIFY2 returns on failure and would skip them.
        delete qobject_cast<QMdiSubWindow *>(f->parentWidget());
        definirJanelaPrincipal(&janela);
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas));
    }

    void antecipadoAntesDe200911()
    {
        auto f = abrir(QStringLiteral("10/2009"), QStringLiteral("2"));
        guardarItem(206, QStringLiteral("40"));
        guardarItem(211, QStringLiteral("50"));
        QVERIFY(recolhimento::Busca_Valores_Tab_09(*f));
        recolhimento::CmdDare_Click(*f);
        QWidget *painel = f->findChild<QWidget *>(QStringLiteral("spnSelecioneReceita"));
        QVERIFY(!painel->isHidden());
        // Option 3 is forced on and chosen, since the panel may not offer it.
        f->findChild<QRadioButton *>(QStringLiteral("sopTipoReceita(3)"))->setEnabled(true);
        f->findChild<QRadioButton *>(QStringLiteral("sopTipoReceita(3)"))->setChecked(true);
        recolhimento::cmdConfirmarOpDAR_Click(*f);
        // Confirming it is refused with this message and opens no DAR.
        QCOMPARE(msgs().textos(), QStringList{QStringLiteral("Período anteriores a 11/2009 devem ser recolhidos no normal.")});
        // The panel stays for another choice.
        QVERIFY(!painel->isHidden());
        QVERIFY(frVisualizadores().isEmpty());
    }
};

PELK_TESTE(TstFichaRecolhimento)
#include "tst_ficha_recolhimento.moc"
