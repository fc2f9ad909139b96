// PELK's speed and memory figures, each a ratio against a bare baseline of the same work measured
// in the same run: the record classes' inserts against raw prepared inserts of the same rows.
//
//   ./pelk bench [linhas]      (default 100000 rows)
//
// Every measure runs on a fresh database in a temporary data folder; nothing of the user's is read
// or written.
#include "Config.h"
#include "ModPelk.h"
#include "Mensagens.h"
#include "Moeda.h"
#include "PELK_Notas_Fiscais.h"
#include "Transacao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <functional>

using namespace pelk;

namespace {

constexpr qint32 IE = 190000001;
constexpr qint32 Periodo = 202403;

[[noreturn]] void falhar(const char *motivo)
{
    std::fprintf(stderr, "bench: %s\n", motivo);
    std::exit(2);
}

// Boxes are answered without a screen; one is a failure of the measure.
class SemCaixas : public ServicoMensagens {
public:
    Resposta mostrar(const Mensagem &m) override
    {
        std::fprintf(stderr, "mensagem inesperada: %s\n", qPrintable(m.texto));
        std::exit(2);
    }
    [[noreturn]] void encerrar(int codigo) override { std::exit(codigo); }
};

// A database of its own in a temporary data folder.
class Banco {
public:
    Banco()
    {
        qputenv("HOME", m_dir.path().toUtf8());
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        QStandardPaths::setTestModeEnabled(true);
        reiniciarConfiguracao();
        if (!ModPelk::AbreBd())
            falhar("o banco não abriu");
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

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("PELK"));
    QApplication::setApplicationName(QStringLiteral("PELK-bench"));
    SemCaixas semCaixas;
    instalarServicoMensagens(&semCaixas);
    const int linhas = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;

    QTextStream out(stdout);
    out << "PELK bench, " << linhas << " linhas (melhor de 3 execuções; razão contra a base crua)\n";

    const double crua = melhor([&] { return insercaoCrua(linhas); });
    const double classe = melhor([&] { return insercaoClasse(linhas); });
    out << QStringLiteral("insercao  PELK_Notas_Fiscais::Incluir_Dados %1 s, INSERT preparado %2 s: razão %3 "
                          "(meta >= 0,5)\n")
               .arg(classe, 0, 'f', 3)
               .arg(crua, 0, 'f', 3)
               .arg(crua / classe, 0, 'f', 2);
    out.flush();
    instalarServicoMensagens(nullptr);
    return 0;
}
