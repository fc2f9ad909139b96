// The work on one declaration costs the same in an office's database of many taxpayers and
// years: every statement the program runs for one declaration — the lists, opening it, saving an
// invoice, the assessment, the checks, the file, the copy into a retificadora, the deletion —
// reaches the document tables through an index, never by reading a whole table; so do the prints,
// the DAR and the imports of a month.
#include "ProgramaTestes.h"
#include "ApoioFluxo.h"
#include "Anexos.h"
#include "ApoioLista.h"
#include "CadeiaVerificacoes.h"
#include "Contexto.h"
#include "CopiaRetificadora.h"
#include "Config.h"
#include "DEC0002.h"
#include "EmiteDar.h"
#include "Escritorio.h"
#include "Dec0003.h"
#include "MDIPELK.h"
#include "ExclusaoDeclaracao.h"
#include "ImportacaoDeclaracao.h"
#include "ImportacaoSintegra.h"
#include "ImpressoesDec0003.h"
#include "ListasDocumentos.h"
#include "ChaveDeclaracao.h"
#include "ModPelk.h"
#include "PELK_Arquivo.h"
#include "PELK_Notas_Fiscais.h"
#include "PelkTeste.h"
#include "PortoesAnexos.h"
#include "RegistroEcfIntermunicipais.h"
#include "RegistroListagens.h"
#include "RegistroLivrosNotas.h"
#include "RptICMS.h"
#include "Visualizador.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTabWidget>
#include <QtTest>
#include <sqlite3.h>

using namespace pelk;
namespace lista = pelk::teste::lista;

namespace {

// The tables that grow with the declarations kept: whatever a declaration owns.
const QStringList TabelasDocumentos = {
    QStringLiteral("PELK_NOTAS_FISCAIS"), QStringLiteral("PELK_NF_TRANSPORTE"),
    QStringLiteral("PELK_SERIED"), QStringLiteral("PELK_SERVICOS"),
    QStringLiteral("PELK_ECF"), QStringLiteral("PELK_ECF_Situacao_Tributaria"),
    QStringLiteral("PELK_Itens_Declaracao"), QStringLiteral("PELK_SerieD_Detalhe"),
    QStringLiteral("PELK_ECF_Detalhe"), QStringLiteral("PELK_ECF_Detalhe_R05"),
    QStringLiteral("PELK_ZLogs"), QStringLiteral("PELK_DECLARACAO"),
};

const QString PeriodoJulho = QStringLiteral("201507");

relatorios::VisualizadorRelatorio *visualizador()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<relatorios::VisualizadorRelatorio *>(w); v && v->isVisible())
            return v;
    return nullptr;
}

sqlite3 *handle()
{
    const QVariant v = ModPelk::cnnBanco.db().driver()->handle();
    return *static_cast<sqlite3 *const *>(v.data());
}

// Every statement the engine starts on the program's connection, with its bound values in place.
class Captura {
public:
    Captura() { sqlite3_trace_v2(handle(), SQLITE_TRACE_STMT, &Captura::anotar, this); }
    ~Captura() { parar(); }
    void parar() { sqlite3_trace_v2(handle(), 0, nullptr, nullptr); }
    QStringList textos;

private:
    static int anotar(unsigned, void *eu, void *comando, void *)
    {
        char *texto = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(comando));
        if (texto) {
            static_cast<Captura *>(eu)->textos << QString::fromUtf8(texto);
            sqlite3_free(texto);
        }
        return 0;
    }
};

// The names under which a statement reads the document tables: the tables and the aliases it
// gives them; with comVisoes, also those in the text of the views it reads (the plan shows a
// view's own steps under the view, with the view's aliases).
QStringList nomesDocumentos(QString sql, bool comVisoes)
{
    if (comVisoes) {
        QSqlQuery v(ModPelk::cnnBanco.db());
        v.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'view'"));
        while (v.next())
            if (sql.contains(v.value(0).toString(), Qt::CaseInsensitive))
                sql += QLatin1Char(' ') + v.value(1).toString();
    }
    static const QStringList palavras = {
        QStringLiteral("WHERE"), QStringLiteral("INNER"), QStringLiteral("LEFT"), QStringLiteral("JOIN"),
        QStringLiteral("ON"), QStringLiteral("SET"), QStringLiteral("VALUES"), QStringLiteral("GROUP"),
        QStringLiteral("ORDER"), QStringLiteral("UNION"), QStringLiteral("SELECT"), QStringLiteral("LIMIT"),
        QStringLiteral("DEFAULT"), QStringLiteral("AS")};
    QStringList nomes;
    for (const QString &t : TabelasDocumentos) {
        nomes << t;
        const QRegularExpression apelido(QStringLiteral("\\b%1\\b\\s+(?:AS\\s+)?(\\w+)").arg(t),
                                         QRegularExpression::CaseInsensitiveOption);
        for (auto it = apelido.globalMatch(sql); it.hasNext();) {
            const QString a = it.next().captured(1);
            if (!palavras.contains(a, Qt::CaseInsensitive))
                nomes << a;
        }
    }
    return nomes;
}

// The plan's steps that read more of a document table than one declaration's rows: a whole
// table (or a temporary index built by reading it), or a search by the taxpayer alone, which
// reads every period kept (the taxpayer's list of declarations is read so, on purpose), unless
// porContribuinte is false.
QStringList leiturasInteiras(const QString &sql, bool porContribuinte)
{
    QSqlQuery q(ModPelk::cnnBanco.db());
    if (!q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql))
        return {QStringLiteral("<falhou> ") + sql};
    struct Passo {
        int pai;
        QString detalhe;
    };
    QList<Passo> passos;
    while (q.next())
        passos << Passo{q.value(1).toInt(), q.value(3).toString()};
    // A subquery's result (a CO-ROUTINE or MATERIALIZE step), read beside it, is no table; a step at
    // the top names what the statement itself names; under a view or subquery, what its text names.
    static const QRegularExpression subconsulta(QStringLiteral("^(?:CO-ROUTINE|MATERIALIZE) (\\w+)"));
    QSet<QString> resultados;
    for (const Passo &p : std::as_const(passos)) {
        const auto m = subconsulta.match(p.detalhe);
        if (m.hasMatch())
            resultados << QString::number(p.pai) + QLatin1Char(' ') + m.captured(1).toUpper();
    }
    const QStringList doComando = nomesDocumentos(sql, false), dasVisoes = nomesDocumentos(sql, true);
    QStringList achados;
    static const QRegularExpression passo(QStringLiteral("^(SCAN|SEARCH) (\\w+)(.*)$"));
    static const QRegularExpression soContribuinte(QStringLiteral("\\(IE=\\?\\)"),
                                                   QRegularExpression::CaseInsensitiveOption);
    for (const Passo &p : std::as_const(passos)) {
        const auto m = passo.match(p.detalhe);
        const QStringList &nomes = p.pai == 0 ? doComando : dasVisoes;
        if (!m.hasMatch() || !nomes.contains(m.captured(2), Qt::CaseInsensitive)
            || resultados.contains(QString::number(p.pai) + QLatin1Char(' ') + m.captured(2).toUpper()))
            continue;
        if (m.captured(1) == QLatin1String("SCAN") || p.detalhe.contains(QLatin1String("AUTOMATIC"))
            || (porContribuinte && soContribuinte.match(m.captured(3)).hasMatch()
                && !p.detalhe.contains(QLatin1String("PELK_DECLARACAO"), Qt::CaseInsensitive)))
            achados << p.detalhe;
    }
    return achados;
}

// Each statement caught, once, with the steps of its plan that read more than one declaration.
QStringList leiturasDosComandos(const QStringList &textos, bool porContribuinte = true)
{
    QStringList lidos, vistos;
    for (const QString &sql : textos) {
        // Trigger programs are shown as comments; their statements are in the plan of their own.
        if (sql.startsWith(QLatin1String("--")) || vistos.contains(sql))
            continue;
        vistos << sql;
        const QStringList achados = leiturasInteiras(sql, porContribuinte);
        if (!achados.isEmpty())
            lidos << achados.join(QStringLiteral(", ")) + QStringLiteral(" ← ") + sql;
    }
    for (const QString &l : std::as_const(lidos))
        qWarning().noquote() << l;
    return lidos;
}

}  // namespace

class TstPlanoConsultas : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;

private slots:
    void initTestCase()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        teste::registrarAteAApuracao();
        anexos::registrarAnexos();
        impressoes::registrarImpressoesApuracao();
        livros::registrarLivrosNotas();
        livros::registrarEcfIntermunicipais();
        livros::registrarListagens();
        // A few taxpayers over two years, generated as the scale benchmark's office is.
        escritorio::Tamanho tamanho;
        tamanho.ies = {190000001, lista::IeNumero, 190000002};
        tamanho.periodoInicial = 201401;
        tamanho.meses = 24;
        tamanho.notasPorMes = 30;
        tamanho.outrosPorMes = 4;
        QString erro;
        QVERIFY2(escritorio::gerar(tamanho, {}, &erro), qPrintable(erro));
    }
    void cleanupTestCase() { amb.reset(); }

    void declaracaoSoLePorIndices()
    {
        // The declaration worked on is yet to be assessed.
        teste::executar(QStringLiteral("UPDATE PELK_DECLARACAO SET ESTADO = '0', VersaoApuracao = NULL WHERE IE = %1 "
                                       "AND PERIODO = '%2'").arg(lista::Ie, PeriodoJulho));
        Captura captura;

        {
            MDIPELK principal;
            DEC0002 selecao(&principal);
            selecao.Carrega_List();
        }

        Contexto::atual().limpar();
        teste::definirContribuinte(lista::Ie);
        formulario::Dec0003 *f = teste::abrirPelaLista(amb->mensagens(), QStringLiteral("07/2015"));
        QVERIFY(f);

        PELK_Notas_Fiscais n;
        n.setIE(int(lista::IeNumero));
        n.setPeriodo(PeriodoJulho.toInt());
        n.setTipo_Declaracao(1);
        n.setTipoNota(1);
        n.setNum_Nota(900);
        n.setModelo(QStringLiteral("55"));
        n.setSerie(QStringLiteral("1"));
        n.setSubSerie(QString());
        n.setDataNota(QStringLiteral("10/07/2015"));
        n.setDataEntrada(QStringLiteral("10/07/2015"));
        n.setCancelada(QStringLiteral("0"));
        n.setCFOP(1102);
        n.setUFRemetDest(QStringLiteral("QX"));
        n.setCNPJRemetDest(QStringLiteral("11222333000181"));
        n.setVal_Tot_Nota(Moeda::deDouble(100));
        QVERIFY(n.Incluir_Dados());
        QVERIFY(n.Excluir_Nota());

        f->TabDec()->setCurrentIndex(6);
        QTRY_COMPARE(teste::valor(QStringLiteral("SELECT ESTADO FROM PELK_DECLARACAO WHERE IE = %1 AND PERIODO = '%2' "
                                                 "AND TIPO_DECLARACAO = '1'").arg(lista::Ie, PeriodoJulho)),
                     QStringLiteral("1"));

        declaracoes::ProgressoNulo progresso;
        declaracoes::CadeiaVerificacoes().executar(
            {QStringLiteral("1 - NORMAL"), QStringLiteral("07/2015"), QStringLiteral("1 - ORIGINAL")}, progresso);
        // The chain stops at the first gate that refuses; the series-D gate runs on its own.
        anexos::ValidarSerieDAnexo({lista::chave(PeriodoJulho, QStringLiteral("1")), Regime::Normal, 0}, progresso);

        transmissao::PELK_Arquivo arquivo;
        QVERIFY(arquivo.Gerar_Backup(amb->pasta(), lista::chave(PeriodoJulho, QStringLiteral("1")), Regime::Normal));

        // The first page of every print of the assessed declaration, and a DAR.
        for (int entrada = 1; entrada <= formulario::QuantidadeEntradasImpressao; ++entrada) {
            f->Toolbar1_ButtonMenuClick(entrada);
            QTRY_VERIFY2(visualizador(), qPrintable(QString::number(entrada)));
            delete visualizador();
        }
        gravarConfiguracao(chaves::CodigoOrgaoArrecadacao, QStringLiteral("0123"));
        recolhimento::PedidoDar dar;
        dar.codigoReceita = QStringLiteral("113387");
        dar.valor = Moeda::deCentavos(123450);
        dar.descricaoReceita = QStringLiteral("ICMS NORMAL");
        QVERIFY2(recolhimento::emitirDar(dar), qPrintable(amb->mensagens().textos().join(QLatin1Char('|'))));
        delete visualizador();

        // A month the office does not hold, imported from a Sintegra file, written to its file,
        // deleted, and brought back from that file.
        const QString sintegra = QDir(amb->pasta()).filePath(QStringLiteral("sintegra.txt"));
        QVERIFY(escritorio::gravarSintegra(sintegra, lista::IeNumero, 201701, 40));
        const importacao::Resultado deSintegra = importacao::importarArquivoSintegra(sintegra, QStringLiteral("1"));
        QVERIFY2(deSintegra.ok(), qPrintable(deSintegra.mensagem));
        const ChaveDeclaracao importada = lista::chave(QStringLiteral("201701"), QStringLiteral("1"));
        QVERIFY(arquivo.Gerar_Backup(amb->pasta(), importada, Regime::Normal));
        QCOMPARE(declaracoes::Deletar_Declaracao(importada, false), declaracoes::ResultadoExclusao::Excluida);
        const importacao::Resultado doArquivo = importacao::importarArquivoDeclaracao(
            QDir(amb->pasta()).filePath(transmissao::PELK_Arquivo::nomeCopia(importada)));
        QVERIFY2(doArquivo.ok(), qPrintable(doArquivo.mensagem));

        QString estado = QStringLiteral("0");
        QVERIFY(ModPelk::GravarDeclaracao(*pelk::ChaveDeclaracao::de(lista::Ie, PeriodoJulho,
                                                                     QStringLiteral("2")), estado));
        QVERIFY(declaracoes::Gerar_Substitutiva(lista::IeNumero, *pelk::Periodo::deChave(PeriodoJulho)));
        QCOMPARE(declaracoes::Deletar_Declaracao(lista::chave(PeriodoJulho, QStringLiteral("2")), false),
                 declaracoes::ResultadoExclusao::Excluida);
        captura.parar();

        QVERIFY(QSet<QString>(captura.textos.cbegin(), captura.textos.cend()).size() > 30);
        const QStringList lidos = leiturasDosComandos(captura.textos);
        QVERIFY2(lidos.isEmpty(), qPrintable(lidos.value(0)));
    }

    // What every start runs on the database before the main window: its cost may not grow with the
    // years kept (an existence check once read an annex view whole, grouping every coupon kept).
    void inicioNaoLeOsDocumentos()
    {
        Captura captura;
        ModPelk::Corrige_Banco();
        ModPelk::AtualizarTabelaDominio();
        ModPelk::AtualizaTabelaDeDados();
        ModPelk::CriarEstruturaAnexos();
        {
            MDIPELK principal;
            DEC0002 selecao(&principal);
            selecao.Carrega_List();
        }
        captura.parar();
        QVERIFY(!captura.textos.isEmpty());
        // No taxpayer is chosen yet: a search by one is the upkeep's column probe, whose taxpayer
        // 99 holds nothing.
        const QStringList lidos = leiturasDosComandos(captura.textos, false);
        QVERIFY2(lidos.isEmpty(), qPrintable(lidos.value(0)));
    }
};

PELK_TESTE(TstPlanoConsultas)
#include "tst_planoconsultas.moc"
