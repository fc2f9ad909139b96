// PELK's speed and memory figures, each a ratio against a bare baseline of the same work measured
// in the same run: the record classes' inserts against raw prepared inserts of the same rows; the
// assessment run against the bare aggregates of the documents it sums; the invoice lists of the
// declaration form filled by their loader against a bare forward-only SELECT of the same rows and
// columns, with the heap the filled lists hold per row; what a save and a delete cost with that
// many invoices listed; and the declaration file written for those invoices against a bare
// forward-only SELECT of what its invoice records read, with the memory the writing takes; the
// three imports against bare prepared inserts of the rows they store (the PAF-ECF import with ten
// coupon items per invoice row of the run: a million by default), with the memory they take.
//
//   ./pelk bench [linhas] [importacao]      (default 100000 rows; "importacao": only the three
//                                             imports and the raw inserts they are set against)
//   ./pelk bench escala [contribuintes]     (default 50: each task on one declaration, in an
//                                             office's database against alone; see Escala.h)
//
// Every measure runs on a fresh database in a temporary data folder; nothing of the user's is read
// or written.
#include "StatusProcesso.h"
#include "CaixaMensagem.h"
#include "ChaveDeclaracao.h"
#include "Config.h"
#include "ApuracaoCfop.h"
#include "ApuracaoSomas.h"
#include "Contexto.h"
#include "Escala.h"
#include "Dec0003.h"
#include "ExecucaoApuracao.h"
#include "ExtensoesDec0003.h"
#include "FichasNotas.h"
#include "ListView.h"
#include "ListasDocumentos.h"
#include "ModPelk.h"
#include "Mensagens.h"
#include "Moeda.h"
#include "ImportacaoDeclaracao.h"
#include "ImportacaoSintegra.h"
#include "ImportacaoPafEcf.h"
#include "PELK_Arquivo.h"
#include "PELK_Notas_Fiscais.h"
#include "Transacao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <malloc.h>

using namespace pelk;

namespace {

// A valid IE (the imports check its digit).
constexpr qint32 IE = 190000007;
constexpr qint32 Periodo = 202403;

[[noreturn]] void falhar(const char *motivo)
{
    std::fprintf(stderr, "bench: %s\n", motivo);
    std::exit(2);
}

// Boxes are answered without a screen: those a measure expects (a save's and a delete's) with Yes /
// OK; any other is a failure of the measure.
class SemCaixas : public ServicoMensagens {
public:
    Resposta mostrar(const Mensagem &m) override
    {
        for (const QString &e : std::as_const(esperadas))
            if (m.texto.startsWith(e))
                return m.botoes == Botoes::SimNao ? Resposta::Sim : Resposta::Ok;
        std::fprintf(stderr, "mensagem inesperada: %s\n", qPrintable(m.texto));
        std::exit(2);
    }
    [[noreturn]] void encerrar(int codigo) override { std::exit(codigo); }
    QStringList esperadas;
};

// A database of its own in a temporary data folder; with its domain tables (states, CFOPs …) when
// a form is opened on it.
class Banco {
public:
    explicit Banco(bool dominios = false)
    {
        qputenv("HOME", m_dir.path().toUtf8());
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        QStandardPaths::setTestModeEnabled(true);
        reiniciarConfiguracao();
        if (!ModPelk::AbreBd())
            falhar("o banco não abriu");
        if (dominios) {
            ModPelk::Corrige_Banco();
            ModPelk::AtualizarTabelaDominio();
            ModPelk::AtualizaTabelaDeDados();
            ModPelk::CriarEstruturaAnexos();
        }
        ModPelk::cnnBanco.Execute(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, "
                                                 "REGIME) VALUES (?, ?, '1', '1', '1')"),
                                  {IE, QString::number(Periodo)});
    }
    ~Banco()
    {
        ModPelk::cnnBanco.Close();
        reiniciarConfiguracao();
    }

private:
    QTemporaryDir m_dir;
};

double segundos(const std::function<void()> &trabalho)
{
    QElapsedTimer t;
    t.start();
    trabalho();
    return double(t.nsecsElapsed()) / 1e9;
}

// The best of three runs, each on a fresh database: what the machine can do, not what it was
// busy with.
double melhor(const std::function<double()> &medida)
{
    double m = 1e300;
    for (int i = 0; i < 3; ++i)
        m = std::min(m, medida());
    return m;
}

PELK_Notas_Fiscais nota(int i)
{
    PELK_Notas_Fiscais n;
    n.setIE(IE);
    n.setPeriodo(Periodo);
    n.setTipo_Declaracao(1);
    n.setTipoNota(1);
    n.setNum_Nota(i);
    n.setModelo(QStringLiteral("55"));
    n.setSerie(QStringLiteral("1"));
    n.setSubSerie(QStringLiteral("0"));
    n.setCFOP(1102);
    n.setDataNota(QStringLiteral("05/03/2024"));
    n.setDataEntrada(QStringLiteral("06/03/2024"));
    n.setUFRemetDest(QStringLiteral("QX"));
    n.setCNPJRemetDest(QStringLiteral("11222333000181"));
    n.setVal_Tot_Nota(Moeda::deCentavos(100000 + i));
    n.setVal_Base_Calculo(Moeda::deCentavos(100000));
    n.setVal_ICMS_Calc(Moeda::deCentavos(17000));
    n.setVal_aliquota(Moeda::deCentavos(1700));
    return n;
}

// ---- record-class insert against raw prepared insert ----------------------------------------

double insercaoClasse(int linhas)
{
    Banco banco;
    return segundos([&] {
        TransacaoLocal t;
        for (int i = 1; i <= linhas; ++i)
            if (!nota(i).Incluir_Dados())
                falhar("Incluir_Dados recusou uma nota");
        t.confirmar();
    });
}

double insercaoCrua(int linhas)
{
    Banco banco;
    return segundos([&] {
        TransacaoLocal t;
        QSqlQuery q(ModPelk::cnnBanco.db());
        q.prepare(QStringLiteral(
            "INSERT INTO PELK_NOTAS_FISCAIS (IE, PERIODO, TIPO_DECLARACAO, TIPO, NUM_NOTA, MODELO, SERIE, SUB_SERIE,"
            " CFOP, DATAEMISSAO, DATAENTRADA, UF_REMET_DEST, CNPJ_REMET_DEST, VAL_TOT_NOTA, VAL_TOT_MERC,"
            " VAL_BASE_CALCULO, VAL_ICMS_CALC, VAL_ISENTAS, VAL_OUTRAS, VAL_ALIQUOTA, VAL_BASE_SUBST, VAL_ICMS_SUBST,"
            " VAL_DESP_ACESSORIAS, VAL_FRETE, VAL_IPI, VAL_IPI_ISENTOS, VAL_IPI_OUTROS)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 1; i <= linhas; ++i) {
            const PELK_Notas_Fiscais n = nota(i);
            const QVariantList v = {n.IE(), QString::number(n.Periodo()), QStringLiteral("1"), QStringLiteral("1"),
                                    n.Num_Nota(), n.Modelo(), n.Serie(), n.SubSerie(), n.CFOP(),
                                    QStringLiteral("2024-03-05"), QStringLiteral("2024-03-06"), n.UFRemetDest(),
                                    n.CNPJRemetDest(), n.Val_Tot_Nota().paraDouble(), 0, n.Val_Base_Calculo().paraDouble(),
                                    n.Val_ICMS_Calc().paraDouble(), 0, 0, n.Val_aliquota().paraDouble(), 0, 0, 0, 0, 0,
                                    0, 0};
            for (int c = 0; c < v.size(); ++c)
                q.bindValue(c, v[c]);
            if (!q.exec())
                falhar(qPrintable(q.lastError().text()));
        }
        t.confirmar();
    });
}

// ---- the assessment run against bare aggregates ---------------------------------------------

// A month of documents: invoices in and out over a few CFOPs, cash-register days with their tax
// situations, series-D ranges and transport documents; `linhas` invoices, a tenth of each other.
void documentosDoMes(int linhas)
{
    TransacaoLocal t;
    QSqlQuery q(ModPelk::cnnBanco.db());
    q.prepare(QStringLiteral("INSERT INTO PELK_NOTAS_FISCAIS (IE, PERIODO, TIPO_DECLARACAO, TIPO, NUM_NOTA, MODELO, SERIE,"
                             " SUB_SERIE, CFOP, DATAEMISSAO, UF_REMET_DEST, CNPJ_REMET_DEST, VAL_TOT_NOTA, VAL_BASE_CALCULO,"
                             " VAL_ICMS_CALC, VAL_ISENTAS, VAL_OUTRAS, VAL_ICMS_SUBST, CANCELADA)"
                             " VALUES (?, ?, '1', ?, ?, '55', '1', '0', ?, '2024-03-05', 'QX', '11222333000181', ?, ?, ?,"
                             " 0, 0, ?, '0')"));
    const int cfops[] = {1102, 1401, 1601, 2102, 5102, 5405, 5601, 6102};
    for (int i = 1; i <= linhas; ++i) {
        const int cfop = cfops[i % 8];
        const QVariantList v = {IE, QString::number(Periodo), cfop < 5000 ? QStringLiteral("1") : QStringLiteral("2"),
                                i, cfop, 1000.0 + (i % 97) * 0.01, 1000.0, 170.0 + (i % 13) * 0.01, (i % 5) * 1.1};
        for (int c = 0; c < v.size(); ++c)
            q.bindValue(c, v[c]);
        if (!q.exec())
            falhar(qPrintable(q.lastError().text()));
    }
    for (int d = 1; d <= linhas / 10; ++d) {
        const QString dia = QStringLiteral("2024-03-%1").arg(1 + d % 28, 2, 10, QLatin1Char('0'));
        ModPelk::cnnBanco.Execute(QStringLiteral("INSERT INTO PELK_ECF (IE, PERIODO, TIPO, NUMECF, SERIEECF, DATAEMISSAO,"
                                                 " VENDABRUTA) VALUES (?, ?, '1', ?, 'S', ?, 300.3)"),
                                  {IE, QString::number(Periodo), d, dia});
        for (const char *s : {"1700", "2500", "CANC", "F"})
            ModPelk::cnnBanco.Execute(QStringLiteral("INSERT INTO PELK_ECF_Situacao_Tributaria (IE, PERIODO, TIPO, NUMECF,"
                                                     " DATAEMISSAO, SITUACAO, VALIMPOSTO, ICMSDebito)"
                                                     " VALUES (?, ?, '1', ?, ?, ?, 75.07, 12.76)"),
                                      {IE, QString::number(Periodo), d, dia, QLatin1String(s)});
        ModPelk::cnnBanco.Execute(QStringLiteral("INSERT INTO PELK_SERIED (IE, PERIODO, TIPO_DECLARACAO, MODELO, SERIE,"
                                                 " SUB_SERIE, DATAEMISSAO, NUMINICIO, NUMFIM, VAL_CONTABIL,"
                                                 " VAL_BASE_CALCULO, VAL_ICMSRETIDO, Cancelada)"
                                                 " VALUES (?, ?, '1', '02', 'D', '0', ?, ?, ?, 50.5, 50.5, 8.59, '0')"),
                                  {IE, QString::number(Periodo), dia, QString::number(d * 10), QString::number(d * 10 + 9)});
        ModPelk::cnnBanco.Execute(QStringLiteral("INSERT INTO PELK_NF_TRANSPORTE (IE, PERIODO, TIPO_DECLARACAO, NUM_NOTA,"
                                                 " MODELO, SERIE, SUB_SERIE, CFOP, UF_DESTINATARIO, CNPJ_DESTINATARIO,"
                                                 " VAL_TOT_NOTA, VAL_BASE_CALCULO, VAL_ICMS_CALC, DATA_EMISSAO, FRETE,"
                                                 " Cancelada, TipoOperacao) VALUES (?, ?, '1', ?, '08', '1', '0', ?, 'QX',"
                                                 " '11222333000181', 200.2, 200.2, 24.02, ?, 2, '0', ?)"),
                                  {IE, QString::number(Periodo), d, d % 2 ? 1352 : 5352, dia,
                                   d % 2 ? QStringLiteral("1") : QStringLiteral("2")});
    }
    t.confirmar();
}

// The sixteen sums the regime-1 run takes from the documents, with the same filters, each run as
// a bare query (one statement, its key bound, the value read) through QSqlQuery.
double agregadosCrus()
{
    using namespace apuracao;
    struct Soma {
        const char *tabela, *coluna, *tipo;
        QString filtro;
    };
    const QString saidas = QStringLiteral("TIPO = '2' AND CANCELADA = '0' AND ");
    const QString freteSaida = QStringLiteral(
        "Cancelada = '0' AND CFOP BETWEEN 5000 AND 7999 AND CFOP NOT IN (5932, 6932) AND TipoOperacao = '2'");
    const QList<Soma> somas = {
        {"PELK_NOTAS_FISCAIS", "VAL_ICMS_CALC", "TIPO_DECLARACAO",
         QStringLiteral("TIPO = '1' AND ") + cfopForaDe(cfop::CreditoEntradasExcluidos)},
        {"PELK_NF_TRANSPORTE", "VAL_ICMS_CALC", "TIPO_DECLARACAO",
         QStringLiteral("Cancelada = '0' AND CFOP BETWEEN 1000 AND 3999 AND FRETE = 2 AND TipoOperacao = '1'")},
        {"PELK_NOTAS_FISCAIS", "VAL_ICMS_SUBST", "TIPO_DECLARACAO",
         QStringLiteral("TIPO = '1' AND ") + cfopEm(cfop::SubstituicaoCreditada)},
        {"PELK_NOTAS_FISCAIS", "VAL_ICMS_CALC", "TIPO_DECLARACAO",
         QStringLiteral("TIPO = '1' AND ") + cfopEm(cfop::CreditoTransferencia)},
        {"PELK_NOTAS_FISCAIS", "VAL_ICMS_CALC", "TIPO_DECLARACAO", saidas + cfopEm(cfop::TransferenciaCreditos)},
        {"PELK_NOTAS_FISCAIS", "VAL_TOT_NOTA", "TIPO_DECLARACAO", saidas + cfopForaDe(cfop::FaturamentoExcluidos)},
        {"PELK_ECF", "VENDABRUTA", "TIPO", QStringLiteral("1 = 1")},
        {"PELK_ECF_Situacao_Tributaria", "VALIMPOSTO", "TIPO",
         situacaoNormalizada() + QStringLiteral(" IN ('CANC', 'ISS', 'PREF', 'DESC')")},
        {"PELK_SERIED", "VAL_CONTABIL", "TIPO_DECLARACAO", QStringLiteral("1 = 1")},
        {"PELK_NF_TRANSPORTE", "VAL_TOT_NOTA", "TIPO_DECLARACAO",
         QStringLiteral("Cancelada = '0' AND TipoOperacao = '2'")},
        {"PELK_NOTAS_FISCAIS", "VAL_ICMS_CALC", "TIPO_DECLARACAO", saidas + cfopForaDe(cfop::SaidasSemDebito)},
        {"PELK_ECF_Situacao_Tributaria", "ICMSDebito", "TIPO", QStringLiteral("1 = 1")},
        {"PELK_SERIED", "VAL_ICMSRETIDO", "TIPO_DECLARACAO", QStringLiteral("1 = 1")},
        {"PELK_NF_TRANSPORTE", "VAL_ICMS_CALC", "TIPO_DECLARACAO", freteSaida},
        {"PELK_NOTAS_FISCAIS", "VAL_ICMS_SUBST", "TIPO_DECLARACAO",
         saidas + QStringLiteral("CFOP BETWEEN 5000 AND 5999 AND ") + cfopForaDe(cfop::SubstituicaoSaidasExcluidos)},
        {"PELK_NOTAS_FISCAIS", "VAL_ICMS_SUBST", "TIPO_DECLARACAO",
         QStringLiteral("TIPO = '1' AND ") + cfopEm(cfop::DevolucoesSubstituicao)},
    };
    return segundos([&] {
        for (const Soma &s : somas) {
            QSqlQuery q(ModPelk::cnnBanco.db());
            q.setForwardOnly(true);
            q.prepare(QStringLiteral("SELECT Sum(%1) FROM %2 WHERE IE = ? AND PERIODO = ? AND %3 = ? AND %4")
                          .arg(QLatin1String(s.coluna), QLatin1String(s.tabela), QLatin1String(s.tipo), s.filtro));
            q.addBindValue(IE);
            q.addBindValue(QString::number(Periodo));
            q.addBindValue(QStringLiteral("1"));
            if (!q.exec() || !q.next())
                falhar(qPrintable(q.lastError().text()));
            q.value(0);
        }
    });
}

double execucaoApuracao()
{
    ChaveDeclaracao chave;
    chave.ie = IE;
    chave.periodo = *pelk::Periodo::deNumero(Periodo);
    chave.tipo = TipoDeclaracao::Original;
    return segundos([&] {
        const auto entrada = apuracao::entradaGuardada(chave, Regime::Normal);
        if (!entrada)
            falhar("a entrada da apuração não foi lida");
        apuracao::apurar(*entrada);
    });
}

// ---- the invoice lists: loader against bare SELECT, heap per row, save and delete ---------------

// A valid CNPJ of its own for each partner: the sheet checks the one of the invoice it saves.
QString cnpjParceiro(int parceiro)
{
    QString d = QString::number(112223330000LL + parceiro);
    for (const int inicio : {5, 6}) {
        int soma = 0;
        for (int i = 0; i < d.size(); ++i)
            soma += d.at(i).digitValue() * (i < inicio - 1 ? inicio - i : inicio + 8 - i);
        const int resto = soma % 11;
        d += QString::number(resto < 2 ? 0 : 11 - resto);
    }
    return d;
}

// The invoices of one declaration as a real one holds them: most incoming, a few models and series,
// a handful of CFOPs and states, partners that recur.
void guardarNotas(int linhas)
{
    static const char *const Modelos[] = {"55", "01", "1A"};
    static const char *const UFs[] = {"QX", "SP", "RJ", "MG", "PR"};
    TransacaoLocal t;
    QSqlQuery q(ModPelk::cnnBanco.db());
    q.prepare(QStringLiteral(
        "INSERT INTO PELK_NOTAS_FISCAIS (IE, PERIODO, TIPO_DECLARACAO, TIPO, NUM_NOTA, MODELO, SERIE, SUB_SERIE, CFOP,"
        " DATAEMISSAO, DATAENTRADA, UF_REMET_DEST, CNPJ_REMET_DEST, VAL_TOT_NOTA, VAL_BASE_CALCULO, VAL_ICMS_CALC)"
        " VALUES (?, ?, '1', ?, ?, ?, ?, '', ?, '2024-03-05', '2024-03-05', ?, ?, ?, ?, ?)"));
    for (int i = 1; i <= linhas; ++i) {
        const bool entrada = i % 5 != 0;
        const int uf = i % 7 == 0 ? 1 + i % 4 : 0;
        q.addBindValue(IE);
        q.addBindValue(QString::number(Periodo));
        q.addBindValue(entrada ? QStringLiteral("1") : QStringLiteral("2"));
        q.addBindValue(i);
        q.addBindValue(QLatin1String(Modelos[i % 3]));
        q.addBindValue(QString::number(1 + i % 3));
        q.addBindValue(entrada ? (uf ? 2102 : 1102) : (uf ? 6102 : 5102));
        q.addBindValue(QLatin1String(UFs[uf]));
        // 2,000 partners, each with its own 14 digits.
        q.addBindValue(cnpjParceiro(i % 2000));
        q.addBindValue(double(i) + 0.25);
        q.addBindValue(100.0);
        q.addBindValue(17.0);
        if (!q.exec())
            falhar(qPrintable(q.lastError().text()));
    }
    t.confirmar();
}

// The declaration form on the bench's declaration, with the document sheets registered (as the
// document-list tests open it).
std::unique_ptr<formulario::Dec0003> abrirFormulario()
{
    using namespace formulario;
    limparRegistrosDec0003();
    documentos::registrarListas();
    ModPelk::cnnBanco.Execute(QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, [CNPJ/CPF], NOME, ECF, PRESTADOR, KOMR,"
                                             " FecopEspecial, TIPO) VALUES (?, '11222333000181', 'EMPRESA', '1', '1',"
                                             " '2', '2', '0')"),
                              {IE});
    Contexto::atual().definirContribuinte(IE, QStringLiteral("EMPRESA"));
    Contexto::atual().definirDeclaracao(*Periodo::deExibido(QStringLiteral("03/2024")),
                                        *tipoDeclaracaoDe(QStringLiteral("1 - ORIGINAL")));
    Contexto::atual().setTipoTag(QStringLiteral("0"));
    pelk::Contexto::atual().definirRegime(pelk::Regime::Normal);
    auto f = std::make_unique<Dec0003>();
    f->Form_Load();
    f->resize(1366, 768);
    f->show();
    QCoreApplication::processEvents();
    return f;
}

// The statement the invoice loader runs, read bare: forward only, every column of every row.
const QString ConsultaNotas = documentos::consultaListasNotas();

double selectCru(int &linhasLidas)
{
    return segundos([&] {
        QSqlQuery q(ModPelk::cnnBanco.db());
        q.setForwardOnly(true);
        q.prepare(ConsultaNotas);
        q.addBindValue(IE);
        q.addBindValue(QString::number(Periodo));
        q.addBindValue(QStringLiteral("1"));
        if (!q.exec())
            falhar(qPrintable(q.lastError().text()));
        const int colunas = q.record().count();
        linhasLidas = 0;
        qint64 soma = 0;
        while (q.next()) {
            for (int c = 0; c < colunas; ++c)
                soma += q.value(c).isNull() ? 0 : 1;
            ++linhasLidas;
        }
        if (soma == 0)
            falhar("o SELECT não leu nada");
    });
}

double preenchimento(formulario::Dec0003 &f)
{
    return segundos([&] {
        if (!f.Carrega_List_Notas())
            falhar("Carrega_List_Notas falhou");
        // The rows on screen drawn: what the user waits for.
        QCoreApplication::processEvents();
    });
}

struct Listas {
    double fill = 0, cru = 0, bytesPorLinha = 0, gravar = 0, excluir = 0;
    int linhas = 0;
};

Listas medirListas(int linhas, SemCaixas &caixas)
{
    Banco banco(true);
    Listas r;
    auto f = abrirFormulario();
    guardarNotas(linhas);

    // Heap the filled lists hold, from lists that are empty.
    const size_t antes = mallinfo2().uordblks;
    preenchimento(*f);
    const size_t depois = mallinfo2().uordblks;
    r.linhas = f->LtvEntradas()->rowCount() + f->LtvSaidas()->rowCount();
    if (r.linhas != linhas)
        falhar("as listas não têm todas as notas");
    r.bytesPorLinha = (double(depois) - double(antes)) / r.linhas;

    // Taken in turns, so that both sides meet the same load of the machine.
    int lidas = 0;
    r.fill = r.cru = 1e300;
    for (int i = 0; i < 5; ++i) {
        r.fill = std::min(r.fill, preenchimento(*f));
        r.cru = std::min(r.cru, selectCru(lidas));
    }
    if (lidas != linhas)
        falhar("o SELECT não leu todas as notas");

    // A listed invoice loaded, saved unchanged, then deleted: each until the sheet answers again.
    caixas.esperadas = {QStringLiteral("Dados Guardados com sucesso"), QStringLiteral("Deseja realmente excluir"),
                        QStringLiteral("Nota Fiscal excluída com Sucesso")};
    const int meio = f->LtvEntradas()->rowCount() / 2;
    f->LtvEntradas()->selectRow(meio);
    r.gravar = segundos([&] {
        if (!f->Confirmar_Tab_01())
            falhar("a nota carregada não foi gravada");
        QCoreApplication::processEvents();
    });
    f->LtvEntradas()->selectRow(meio);
    r.excluir = segundos([&] {
        if (!f->Excluir(formulario::FichaEntradas))
            falhar("a nota carregada não foi excluída");
        QCoreApplication::processEvents();
    });
    if (f->LtvEntradas()->rowCount() + f->LtvSaidas()->rowCount() != linhas - 1)
        falhar("a nota excluída continua na lista");
    caixas.esperadas.clear();
    return r;
}

// ---- the declaration file: the writer against a bare SELECT of its invoice rows, its memory -----

// What the invoice records of the file read: the same columns, rows and order.
const QString ConsultaNotasArquivo = QStringLiteral(
    "SELECT TIPO, NUM_NOTA, MODELO, SERIE, SUB_SERIE, DataEmissao, DataEntrada, Cancelada, CFOP, UF_REMET_DEST,"
    " CNPJ_REMET_DEST, VAL_TOT_NOTA, VAL_BASE_CALCULO, VAL_ICMS_CALC, VAL_ISENTAS, VAL_OUTRAS, VAL_ALIQUOTA,"
    " VAL_BASE_SUBST, VAL_ICMS_SUBST, VAL_DESP_ACESSORIAS, VAL_FRETE, VAL_IPI, VAL_IPI_ISENTOS, VAL_IPI_OUTROS"
    " FROM PELK_NOTAS_FISCAIS WHERE IE = ? AND PERIODO = ? AND TIPO_DECLARACAO = ?"
    " ORDER BY TIPO, DataEntrada, NUM_NOTA, CNPJ_REMET_DEST");

double selectArquivo(int &linhasLidas)
{
    return segundos([&] {
        QSqlQuery q(ModPelk::cnnBanco.db());
        q.setForwardOnly(true);
        q.prepare(ConsultaNotasArquivo);
        q.addBindValue(IE);
        q.addBindValue(QString::number(Periodo));
        q.addBindValue(QStringLiteral("1"));
        if (!q.exec())
            falhar(qPrintable(q.lastError().text()));
        const int colunas = q.record().count();
        linhasLidas = 0;
        qint64 soma = 0;
        while (q.next()) {
            for (int c = 0; c < colunas; ++c)
                soma += q.value(c).isNull() ? 0 : 1;
            ++linhasLidas;
        }
        if (soma == 0)
            falhar("o SELECT do arquivo não leu nada");
    });
}

ChaveDeclaracao chaveBench()
{
    ChaveDeclaracao chave;
    chave.ie = IE;
    chave.periodo = *pelk::Periodo::deNumero(Periodo);
    chave.tipo = TipoDeclaracao::Original;
    return chave;
}

double escritaArquivo(const QString &pasta)
{
    return segundos([&] {
        transmissao::PELK_Arquivo escritor;
        if (!escritor.Gerar_Backup(pasta, chaveBench(), Regime::Normal))
            falhar("a cópia de segurança não foi gravada");
    });
}

struct Arquivo {
    double escrita = 0, cru = 0;
    qint64 picoBytes = -1;     // resident peak over the resident size before, while writing
    double heapBytes = 0;      // heap still held after the writing
    qint64 bytesArquivo = 0;
};

// The writer's resident peak while it writes the file once, and the heap it leaves behind. The
// free heap the earlier measures left is given back first (else the writing would reuse it unseen)
// and the peak is reset just before.
void medirMemoriaArquivo(const QString &pasta, Arquivo &r)
{
    malloc_trim(0);
    QFile zerar(QStringLiteral("/proc/self/clear_refs"));
    const bool picoZerado = zerar.open(QIODevice::WriteOnly) && zerar.write("5") == 1;
    zerar.close();
    const qint64 antesRss = statusKb("VmRSS");
    const size_t antesHeap = mallinfo2().uordblks;
    escritaArquivo(pasta);
    const size_t depoisHeap = mallinfo2().uordblks;
    const qint64 pico = statusKb("VmHWM");
    r.heapBytes = double(depoisHeap) - double(antesHeap);
    r.picoBytes = picoZerado && antesRss >= 0 && pico >= 0 ? (pico - antesRss) * 1024 : -1;
}

Arquivo medirArquivo(int linhas)
{
    Banco banco(true);
    ModPelk::cnnBanco.Execute(QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, [CNPJ/CPF], NOME, ECF, PRESTADOR, KOMR)"
                                             " VALUES (?, '11222333000181', 'EMPRESA', '2', '2', '0')"),
                              {IE});
    guardarNotas(linhas);
    QTemporaryDir pasta;
    if (!pasta.isValid())
        falhar("sem pasta temporária para o arquivo");
    Arquivo r;
    // Taken in turns, so that both sides meet the same load of the machine; the first writing
    // also warms what the writer sets up once.
    int lidas = 0;
    r.escrita = r.cru = 1e300;
    for (int i = 0; i < 3; ++i) {
        r.escrita = std::min(r.escrita, escritaArquivo(pasta.path()));
        r.cru = std::min(r.cru, selectArquivo(lidas));
    }
    if (lidas != linhas)
        falhar("o SELECT do arquivo não leu todas as notas");
    medirMemoriaArquivo(pasta.path(), r);
    r.bytesArquivo = QFileInfo(QDir(pasta.path()).filePath(transmissao::PELK_Arquivo::nomeCopia(chaveBench()))).size();
    // Header, taxpayer, one line per invoice and the trailer, each line of its length and CR LF.
    if (r.bytesArquivo != 35 + 175 + qint64(linhas) * 253 + 13)
        falhar("o arquivo não tem as linhas das notas");
    return r;
}

// ---- the declaration-file import against bare prepared inserts, its memory ---------------------

struct Importacao {
    double importacao = 1e300;
    qint64 picoBytes = -1;   // resident peak over the resident size before, while importing
};

// The file of the run's invoices written, then imported once into the same database (the
// declaration removed first: an import never lands over an existing one); the time and the
// resident peak while importing.
Importacao medirImportacao(int linhas)
{
    Banco banco(true);
    ModPelk::cnnBanco.Execute(QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, [CNPJ/CPF], NOME, ECF, PRESTADOR, KOMR)"
                                             " VALUES (?, '11222333000181', 'EMPRESA', '2', '2', '0')"),
                              {IE});
    guardarNotas(linhas);
    QTemporaryDir pasta;
    if (!pasta.isValid())
        falhar("sem pasta temporária para o arquivo");
    escritaArquivo(pasta.path());
    const QString arquivo = QDir(pasta.path()).filePath(transmissao::PELK_Arquivo::nomeCopia(chaveBench()));
    ModPelk::cnnBanco.Execute(QStringLiteral("DELETE FROM PELK_DECLARACAO WHERE IE = ? AND PERIODO = ?"
                                             " AND TIPO_DECLARACAO = '1'"),
                              {IE, QString::number(Periodo)});
    malloc_trim(0);
    QFile zerar(QStringLiteral("/proc/self/clear_refs"));
    const bool picoZerado = zerar.open(QIODevice::WriteOnly) && zerar.write("5") == 1;
    zerar.close();
    const qint64 antesRss = statusKb("VmRSS");
    Importacao r;
    r.importacao = segundos([&] {
        const importacao::Resultado res = importacao::importarArquivoDeclaracao(arquivo);
        if (!res.ok())
            falhar(qPrintable(res.mensagem));
    });
    const qint64 pico = statusKb("VmHWM");
    r.picoBytes = picoZerado && antesRss >= 0 && pico >= 0 ? (pico - antesRss) * 1024 : -1;
    QSqlQuery q(ModPelk::cnnBanco.db());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM PELK_NOTAS_FISCAIS")) || !q.next() || q.value(0).toInt() != linhas)
        falhar("a importação não trouxe todas as notas");
    return r;
}

// A 126-character Sintegra line: blanks, each piece written from its 1-based position.
QByteArray linhaSintegra(std::initializer_list<std::pair<int, QByteArray>> pecas)
{
    QByteArray l(126, ' ');
    for (const auto &p : pecas)
        l.replace(p.first - 1, p.second.size(), p.second);
    return l + "\r\n";
}

// A Sintegra file of the taxpayer 190000015 for 08/2015: register 10 and one register 50 (an
// incoming invoice of its own number) per row, imported once; the time.
double medirImportacaoSintegra(int linhas)
{
    Banco banco(true);
    QTemporaryDir pasta;
    if (!pasta.isValid())
        falhar("sem pasta temporária para o arquivo");
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("sintegra.txt"));
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly))
            falhar("o arquivo Sintegra não foi gravado");
        f.write(linhaSintegra({{1, "10"}, {3, "12345678000195"}, {17, "190000015"}, {31, "EMPRESA"},
                               {66, "CIDADE"}, {96, "QX"}, {98, "0085123456"}, {108, "20150801"},
                               {116, "20150831"}, {124, "3"}, {125, "3"}, {126, "1"}}));
        for (int i = 1; i <= linhas; ++i)
            f.write(linhaSintegra({{1, "50"}, {3, "11222333000181"}, {31, "20150803"}, {39, "CE"}, {41, "55"},
                                   {43, "1"}, {46, QByteArray::number(i).rightJustified(6, '0')}, {52, "1102"},
                                   {56, "T"}, {57, "0000000123456"}, {70, "0000000100010"},
                                   {83, "0000000017002"}, {96, "0000000000000"}, {109, "0000000023446"},
                                   {122, "1700"}, {126, "N"}}));
    }
    const double tempo = segundos([&] {
        const importacao::Resultado res = importacao::importarArquivoSintegra(arquivo, QStringLiteral("1"));
        if (!res.ok())
            falhar(qPrintable(res.mensagem));
    });
    QSqlQuery q(ModPelk::cnnBanco.db());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM PELK_NOTAS_FISCAIS WHERE IE = 190000015")) || !q.next()
        || q.value(0).toInt() != linhas)
        falhar("a importação Sintegra não trouxe todas as notas");
    return tempo;
}

QString kB(qint64 bytes)
{
    return bytes < 0 ? QStringLiteral("n/d") : QString::number(bytes / 1024);
}

// The assessment run, the lists and the declaration file writer.
void outrasMedidas(int linhas, SemCaixas &semCaixas, QTextStream &out)
{
    {
        Banco banco;
        documentosDoMes(linhas);
        const double crus = melhor(agregadosCrus);
        const double execucao = melhor(execucaoApuracao);
        out << QStringLiteral("apuracao  execução do regime 1 %1 s, as mesmas 16 somas cruas %2 s: razão %3 "
                              "(meta <= 1)\n")
                   .arg(execucao, 0, 'f', 3)
                   .arg(crus, 0, 'f', 3)
                   .arg(execucao / crus, 0, 'f', 2);
        out.flush();
    }
    // The fill and the bare read the best of five each, taken in turns; save and delete the best of
    // three; the heap per row from the first fill.
    Listas l = medirListas(linhas, semCaixas);
    for (int i = 0; i < 2; ++i) {
        const Listas outra = medirListas(linhas, semCaixas);
        l.gravar = std::min(l.gravar, outra.gravar);
        l.excluir = std::min(l.excluir, outra.excluir);
    }
    out << QStringLiteral("listas    Carrega_List_Notas %1 s, SELECT cru %2 s: razão %3 (meta <= 1,5)\n")
               .arg(l.fill, 0, 'f', 3)
               .arg(l.cru, 0, 'f', 3)
               .arg(l.fill / l.cru, 0, 'f', 2);
    out << QStringLiteral("memória   listas preenchidas: %1 bytes por linha (%2 MB para %3 linhas)\n")
               .arg(l.bytesPorLinha, 0, 'f', 0)
               .arg(l.bytesPorLinha * l.linhas / 1e6, 0, 'f', 1)
               .arg(l.linhas);
    out << QStringLiteral("gravação  com %1 notas listadas: gravar %2 ms, excluir %3 ms\n")
               .arg(l.linhas)
               .arg(l.gravar * 1000, 0, 'f', 0)
               .arg(l.excluir * 1000, 0, 'f', 0);
    out.flush();

    // The writer's memory at a tenth of the rows too: streaming keeps it the same, not a tenth.
    const Arquivo a = medirArquivo(linhas);
    const Arquivo decimo = medirArquivo(std::max(1, linhas / 10));
    out << QStringLiteral("arquivo   Gerar_Backup %1 s (%2 MB), SELECT cru das notas %3 s: razão %4 (meta <= 2)\n")
               .arg(a.escrita, 0, 'f', 3)
               .arg(a.bytesArquivo / 1e6, 0, 'f', 1)
               .arg(a.cru, 0, 'f', 3)
               .arg(a.escrita / a.cru, 0, 'f', 2);
    out << QStringLiteral("memória   escrita do arquivo: pico residente +%1 kB com %2 notas (%3 bytes por nota),"
                          " +%4 kB com %5; heap retido %6 bytes\n")
               .arg(kB(a.picoBytes))
               .arg(linhas)
               .arg(a.picoBytes < 0 ? QStringLiteral("n/d") : QString::number(double(a.picoBytes) / linhas, 'f', 1))
               .arg(kB(decimo.picoBytes))
               .arg(std::max(1, linhas / 10))
               .arg(a.heapBytes, 0, 'f', 0);
    out.flush();
}

// ---- the PAF-ECF import against bare prepared inserts, its memory -------------------------------

// A PAF-ECF line: blanks, each piece written from its 1-based position.
QByteArray linhaPaf(int comprimento, std::initializer_list<std::pair<int, QByteArray>> pecas)
{
    QByteArray l(comprimento, ' ');
    for (const auto &p : pecas)
        l.replace(p.first - 1, p.second.size(), p.second);
    return l + "\r\n";
}

QByteArray zerosPaf(qint64 v, int largura)
{
    return QByteArray::number(v).rightJustified(largura, '0');
}

constexpr int ItensPorCupom = 10;

// Layout 0202: one cash register, `itens` item lines, ten to a coupon, coupon lines first.
void gravarArquivoPaf(const QString &arquivo, int itens)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        falhar("o arquivo PAF-ECF não foi gravado");
    f.write(linhaPaf(80, {{1, "U1"}, {3, "12345678000195"}, {17, QByteArray::number(IE)}}));
    f.write(linhaPaf(310, {{1, "R01"}, {4, "BE0123456789"}, {113, QByteArray::number(IE)},
                           {291, QByteArray::number(Periodo)}, {307, "0202"}}));
    const int cupons = (itens + ItensPorCupom - 1) / ItensPorCupom;
    for (int c = 1; c <= cupons; ++c)
        f.write(linhaPaf(197, {{1, "R04"}, {4, "BE0123456789"}, {47, zerosPaf(c, 9)}, {56, zerosPaf(c, 9)},
                               {65, "20240305"}, {73, zerosPaf(10000, 14)}, {87, zerosPaf(0, 13)}, {100, "V"},
                               {101, zerosPaf(0, 13)}, {114, "V"}, {115, zerosPaf(10000, 14)}, {129, "N"},
                               {184, zerosPaf(0, 14)}}));
    for (int i = 0; i < itens; ++i) {
        const int c = i / ItensPorCupom + 1;
        f.write(linhaPaf(274, {{1, "R05"}, {4, "BE0123456789"}, {47, zerosPaf(c, 9)}, {56, zerosPaf(c, 9)},
                               {65, zerosPaf(i % ItensPorCupom + 1, 3)}, {82, "PRODUTO"}, {182, zerosPaf(1000, 7)},
                               {216, zerosPaf(1000 + i % 97, 14)}, {230, "01T1700"}, {237, "N"}, {273, "3"},
                               {274, "2"}}));
    }
}

// The same rows as the import stores, inserted with two bare prepared statements in one transaction.
double insercaoCruaPaf(int itens)
{
    return segundos([&] {
        TransacaoLocal t;
        QSqlQuery c(ModPelk::cnnBanco.db());
        c.prepare(QStringLiteral("INSERT INTO PELK_ECF_Detalhe (IE, Periodo, Tipo, NFabricacao, CCFDocumento,"
                                 " COODocumento, DataEmissao, ValorBruto, ValorLiquido, ValorICMS, ValorDesconto,"
                                 " ValorAcrescimo, Obs, CPFCNPJ) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        QSqlQuery i(ModPelk::cnnBanco.db());
        i.prepare(QStringLiteral("INSERT INTO PELK_ECF_Detalhe_R05 (IE, Periodo, Tipo, NFabricacao, CCFDocumento,"
                                 " COODocumento, Item, Totalizador, ValorLiquido, ValorICMS, Quantidade)"
                                 " VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const QString serie = QStringLiteral("BE0123456789");
        const int cupons = (itens + ItensPorCupom - 1) / ItensPorCupom;
        for (int n = 1; n <= cupons; ++n) {
            const QVariantList v{IE, Periodo, serie, double(n), double(n), QStringLiteral("2024-03-05"), 100.0, 100.0,
                                 0.0, 0.0, 0.0, 0, 0.0};
            for (int k = 0; k < v.size(); ++k)
                c.bindValue(k, v[k]);
            if (!c.exec())
                falhar(qPrintable(c.lastError().text()));
        }
        for (int n = 0; n < itens; ++n) {
            const int cupom = n / ItensPorCupom + 1;
            const Moeda liquido = Moeda::deCentavos(1000 + n % 97);
            const QVariantList v{IE, Periodo, serie, double(cupom), double(cupom), n % ItensPorCupom + 1,
                                 QStringLiteral("01T1700"), liquido.paraDouble(),
                                 liquido.percentual(Moeda::deCentavos(1700)).paraDouble(), 1.0};
            for (int k = 0; k < v.size(); ++k)
                i.bindValue(k, v[k]);
            if (!i.exec())
                falhar(qPrintable(i.lastError().text()));
        }
        t.confirmar();
    });
}

struct ImportacaoPaf {
    double importacao = 1e300, cru = 1e300;
    qint64 picoBytes = -1;   // resident peak over the resident size before, while importing
    qint64 bytesArquivo = 0;
};

// The file written once; the import and the bare inserts three times each, in turns, on the same
// database emptied before each; the import's resident peak from its first run.
ImportacaoPaf medirImportacaoPafEcf(int itens)
{
    Banco banco(true);
    QTemporaryDir pasta;
    if (!pasta.isValid())
        falhar("sem pasta temporária para o arquivo");
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("PAFECF.TXT"));
    gravarArquivoPaf(arquivo, itens);
    const ChaveDeclaracao chave{IE, *pelk::Periodo::deNumero(Periodo), TipoDeclaracao::Original};
    const auto esvaziar = [] {
        ModPelk::cnnBanco.Execute(QStringLiteral("DELETE FROM PELK_ECF_Detalhe"));
        ModPelk::cnnBanco.Execute(QStringLiteral("DELETE FROM PELK_ECF_Detalhe_R05"));
    };
    ImportacaoPaf r;
    r.bytesArquivo = QFileInfo(arquivo).size();
    for (int i = 0; i < 3; ++i) {
        esvaziar();
        malloc_trim(0);
        QFile zerar(QStringLiteral("/proc/self/clear_refs"));
        const bool picoZerado = zerar.open(QIODevice::WriteOnly) && zerar.write("5") == 1;
        zerar.close();
        const qint64 antesRss = statusKb("VmRSS");
        r.importacao = std::min(r.importacao, segundos([&] {
            const importacao::Resultado res = anexos::importarArquivoPafEcf(arquivo, chave);
            if (!res.ok())
                falhar(qPrintable(res.mensagem));
        }));
        const qint64 pico = statusKb("VmHWM");
        if (i == 0)
            r.picoBytes = picoZerado && antesRss >= 0 && pico >= 0 ? (pico - antesRss) * 1024 : -1;
        QSqlQuery q(ModPelk::cnnBanco.db());
        if (!q.exec(QStringLiteral("SELECT COUNT(*), (SELECT COUNT(*) FROM PELK_ECF_Detalhe WHERE ValorICMS > 0)"
                                   " FROM PELK_ECF_Detalhe_R05"))
            || !q.next() || q.value(0).toInt() != itens
            || q.value(1).toInt() != (itens + ItensPorCupom - 1) / ItensPorCupom)
            falhar("a importação PAF-ECF não trouxe todos os itens e cupons");
        esvaziar();
        r.cru = std::min(r.cru, insercaoCruaPaf(itens));
    }
    return r;
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("PELK"));
    QApplication::setApplicationName(QStringLiteral("PELK-bench"));
    pelk::instalarCaixasMensagem();
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("escala"))
        return escala::executar(QCoreApplication::arguments().mid(2));
    SemCaixas semCaixas;
    instalarServicoMensagens(&semCaixas);
    const int linhas = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const bool soImportacao = argc > 2 && QString::fromLocal8Bit(argv[2]) == QLatin1String("importacao");

    QTextStream out(stdout);
    out << "PELK bench, " << linhas << " linhas (melhor de 3 execuções; razão contra a base crua)\n";

    if (!soImportacao) {
        const double crua = melhor([&] { return insercaoCrua(linhas); });
        const double classe = melhor([&] { return insercaoClasse(linhas); });
        out << QStringLiteral("insercao  PELK_Notas_Fiscais::Incluir_Dados %1 s, INSERT preparado %2 s: razão %3 "
                              "(meta >= 0,5)\n")
                   .arg(classe, 0, 'f', 3)
                   .arg(crua, 0, 'f', 3)
                   .arg(crua / classe, 0, 'f', 2);
        out.flush();
        outrasMedidas(linhas, semCaixas, out);
    }

    // The imports and their raw inserts taken in turns, each the best of three, so that both sides
    // meet the same load of the machine; the peak from the first import, and at a tenth of the rows.
    double cruaImportacao = 1e300, sintegra = 1e300;
    Importacao imp;
    for (int i = 0; i < 3; ++i) {
        cruaImportacao = std::min(cruaImportacao, insercaoCrua(linhas));
        const Importacao uma = medirImportacao(linhas);
        imp.importacao = std::min(imp.importacao, uma.importacao);
        if (i == 0)
            imp.picoBytes = uma.picoBytes;
        sintegra = std::min(sintegra, medirImportacaoSintegra(linhas));
    }
    const Importacao impDecimo = medirImportacao(std::max(1, linhas / 10));
    out << QStringLiteral("importação arquivo PELK de %1 notas %2 s, INSERT preparado das notas %3 s: razão %4 "
                          "(meta >= 0,8)\n")
               .arg(linhas)
               .arg(imp.importacao, 0, 'f', 3)
               .arg(cruaImportacao, 0, 'f', 3)
               .arg(cruaImportacao / imp.importacao, 0, 'f', 2);
    out << QStringLiteral("memória   importação: pico residente +%1 kB com %2 notas, +%3 kB com %4\n")
               .arg(kB(imp.picoBytes))
               .arg(linhas)
               .arg(kB(impDecimo.picoBytes))
               .arg(std::max(1, linhas / 10));
    out << QStringLiteral("importação Sintegra de %1 registros 50 %2 s, INSERT preparado das notas %3 s: razão %4 "
                          "(meta >= 0,8)\n")
               .arg(linhas)
               .arg(sintegra, 0, 'f', 3)
               .arg(cruaImportacao, 0, 'f', 3)
               .arg(cruaImportacao / sintegra, 0, 'f', 2);
    out.flush();

    // Ten items to a row of the run: a million by default. The file is streamed: the peak at a
    // tenth of the items shows that it does not grow with the file.
    const int itensPaf = linhas * 10;
    const ImportacaoPaf paf = medirImportacaoPafEcf(itensPaf);
    const ImportacaoPaf pafDecimo = medirImportacaoPafEcf(std::max(1, itensPaf / 10));
    out << QStringLiteral("importação PAF-ECF de %1 itens R05 e %2 cupons R04 (%3 MB) %4 s, INSERT preparado das mesmas"
                          " linhas %5 s: razão %6 (meta >= 0,8)\n")
               .arg(itensPaf)
               .arg((itensPaf + ItensPorCupom - 1) / ItensPorCupom)
               .arg(paf.bytesArquivo / 1e6, 0, 'f', 1)
               .arg(paf.importacao, 0, 'f', 3)
               .arg(paf.cru, 0, 'f', 3)
               .arg(paf.cru / paf.importacao, 0, 'f', 2);
    out << QStringLiteral("memória   importação PAF-ECF: pico residente +%1 kB com %2 itens, +%3 kB com %4\n")
               .arg(kB(paf.picoBytes))
               .arg(itensPaf)
               .arg(kB(pafDecimo.picoBytes))
               .arg(std::max(1, itensPaf / 10));
    out.flush();
    instalarServicoMensagens(nullptr);
    return 0;
}
