/*
 * Builds a synthetic accounting-office database and Sintegra files for the benchmark. Each entry
 * of `modelos` pairs a declaration table with the columns written after its three key columns, and
 * `linhasDe` turns the `Tamanho` into a row count for that table in a given month. `gerar` walks
 * taxpayer, then month, then table, binding one prepared insert per table and committing in
 * batches. `bancoGerado` points HOME at a working folder, opens and structures the program's
 * database there, runs `gerar`, then renames the finished file beside the program.
 */
#include "Escritorio.h"
#include "Config.h"
#include "ModPelk.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <cstdio>

namespace pelk::escritorio {

namespace {

// A column after a table's key: a fixed value, the declaration's own date (a day of its month), or
// a number that tells the declaration's rows apart (its base plus the row's place).
struct Coluna {
    // Fixo binds `valor` as it is; Data ignores it and binds a date in the row's month; Sequencia
    // reads it as the base to which the row's index is added.
    enum Tipo { Fixo, Data, Sequencia } tipo = Fixo;
    QVariant valor;
};
Coluna fixo(const QVariant &v) { return {Coluna::Fixo, v}; }
Coluna data() { return {Coluna::Data, {}}; }
Coluna seq(int base) { return {Coluna::Sequencia, base}; }

// Each table's template. The insert names no columns, so the three key columns and then `resto`
// must match the table's column count and order.
struct Modelo {
    QString tabela;
    bool anexo;       // the key held as integers; written from 07/2015 only
    // Selects which `Tamanho` count, and which multiple of it, gives this table's rows per
    // declaration (see `linhasDe`).
    enum Quantos { Notas, Saidas, Outros, Poucos, Cupons, Itens } quantos;
    QList<Coluna> resto;   // the columns after the key, in the table's order
};

// Built once on first call, as a function-local static. Two entries share PELK_NOTAS_FISCAIS, one
// for entries and one for exits, told apart by their first column.
const QList<Modelo> &modelos()
{
    const QString cnpj = QStringLiteral("11222333000181");
    const QString serieEcf = QStringLiteral("BE0512SC5600000012");
    static const QList<Modelo> m = {
        {QStringLiteral("PELK_NOTAS_FISCAIS"), false, Modelo::Notas,
         {fixo(QStringLiteral("1")), seq(10), fixo(QStringLiteral("01")), fixo(QStringLiteral("1")),
          fixo(QStringLiteral("0")), fixo(1102), data(), fixo(QStringLiteral("PE")), fixo(cnpj), fixo(1000.5),
          fixo(900.25), fixo(800), fixo(96), fixo(10), fixo(5), fixo(12), fixo(50), fixo(9), fixo(3), fixo(7),
          fixo(20), fixo(1), fixo(2), data(), fixo(QStringLiteral("0"))}},
        {QStringLiteral("PELK_NOTAS_FISCAIS"), false, Modelo::Saidas,
         {fixo(QStringLiteral("2")), seq(10), fixo(QStringLiteral("01")), fixo(QStringLiteral("1")),
          fixo(QStringLiteral("0")), fixo(5102), data(), fixo(QStringLiteral("QX")), fixo(cnpj), fixo(200), fixo(200),
          fixo(200), fixo(34), fixo(0), fixo(0), fixo(17), fixo(0), fixo(0), fixo(0), fixo(0), fixo(0), fixo(0),
          fixo(0), fixo(QVariant()), fixo(QStringLiteral("0"))}},
        {QStringLiteral("PELK_NF_TRANSPORTE"), false, Modelo::Outros,
         {seq(12), fixo(QStringLiteral("08")), fixo(QStringLiteral("1")), fixo(QStringLiteral("0")), fixo(5353),
          fixo(QStringLiteral("QX")), fixo(cnpj), fixo(300), fixo(300), fixo(36), fixo(0), fixo(0), data(), fixo(1),
          fixo(QStringLiteral("0")), fixo(QStringLiteral("2"))}},
        {QStringLiteral("PELK_SERIED"), false, Modelo::Outros,
         {fixo(QStringLiteral("02")), fixo(QStringLiteral("D")), fixo(QStringLiteral("0")), data(), seq(1),
          fixo(50), fixo(500), fixo(500), fixo(85), fixo(0), fixo(0), fixo(17), fixo(QStringLiteral("0"))}},
        {QStringLiteral("PELK_SERVICOS"), false, Modelo::Poucos,
         {fixo(QStringLiteral("1")), seq(12345), fixo(cnpj), fixo(10.5), fixo(20.25)}},
        {QStringLiteral("PELK_ECF"), false, Modelo::Outros,
         {seq(3), fixo(serieEcf), data(), fixo(QStringLiteral("2D")), fixo(100), fixo(180), fixo(QStringLiteral("0042")),
          fixo(1000), fixo(1450.5), fixo(450.5), fixo(61.2)}},
        {QStringLiteral("PELK_ECF_Situacao_Tributaria"), false, Modelo::Outros,
         {seq(3), data(), fixo(QStringLiteral("1700")), fixo(450.5), fixo(76.58)}},
        {QStringLiteral("PELK_Itens_Declaracao"), false, Modelo::Poucos, {seq(40), fixo(1234.56)}},
        {QStringLiteral("PELK_SerieD_Detalhe"), true, Modelo::Outros,
         {fixo(QStringLiteral("02")), fixo(QStringLiteral("D")), fixo(QStringLiteral("0")), data(), seq(1), fixo(10),
          fixo(10), fixo(1.7), fixo(0), fixo(0), fixo(11222333000181.0)}},
        {QStringLiteral("PELK_ECF_Detalhe"), true, Modelo::Cupons,
         {fixo(serieEcf), seq(7), fixo(101), data(), fixo(50), fixo(48), fixo(8.16), fixo(2), fixo(0), fixo(1),
          fixo(12345678909.0)}},
        {QStringLiteral("PELK_ECF_Detalhe_R05"), true, Modelo::Itens,
         {fixo(serieEcf), fixo(7), fixo(101), seq(1), fixo(QStringLiteral("T17,00")), fixo(48), fixo(8.16), fixo(1)}},
        {QStringLiteral("PELK_ZLogs"), true, Modelo::Poucos,
         {fixo(1), seq(1), fixo(2), fixo(QStringLiteral("Diferença no ECF 3"))}},
    };
    return m;
}

// With the defaults of 2000 invoices and 20 others: Notas 1600, Saidas 400, Outros 20, Poucos 5,
// Cupons 200, Itens 400. Annex tables give 0 before 201507.
int linhasDe(const Modelo &m, const Tamanho &t, int periodo)
{
    if (m.anexo && periodo < 201507)
        return 0;
    switch (m.quantos) {
    case Modelo::Notas:
        return t.notasPorMes - t.notasPorMes / 5;
    case Modelo::Saidas:
        return t.notasPorMes / 5;
    case Modelo::Outros:
        return t.outrosPorMes;
    case Modelo::Poucos:
        // The max keeps at least one row when outrosPorMes is below 4.
        return std::max(1, t.outrosPorMes / 4);
    // The cash registers' coupons and their items outnumber the other documents.
    case Modelo::Cupons:
        return t.outrosPorMes * 10;
    case Modelo::Itens:
        return t.outrosPorMes * 20;
    }
    return 0;
}

// Month index `mes` counts from periodoInicial. Example: 201501 with mes 13 gives m = 0 + 13 = 13,
// so year 2015 + 1 and month 13 % 12 + 1 = 2, which is 201602.
int periodoDe(const Tamanho &t, int mes)
{
    const int m = t.periodoInicial % 100 - 1 + mes;
    return (t.periodoInicial / 100 + m / 12) * 100 + m % 12 + 1;
}

// Always returns false, so callers can write `return falha(...)`; a null `erro` just drops the
// reason.
bool falha(QString *erro, const QString &motivo)
{
    if (erro)
        *erro = motivo;
    return false;
}

}  // namespace

// Valid while i stays below 900000, so that the base keeps eight digits. Example i = 1: the digits
// of 19100001 weighted 9…2 sum to 90, 90 % 11 = 2 and 11 − 2 = 9, giving 191000019.
QList<qint64> inscricoes(int n)
{
    // Eight digits and their check digit (weights 9 … 2, modulo 11).
    QList<qint64> r;
    for (int i = 1; i <= n; ++i) {
        const qint64 base = 19100000 + i;
        const QString d = QString::number(base);
        int soma = 0;
        for (int k = 0; k < 8; ++k)
            soma += d.at(k).digitValue() * (9 - k);
        const int resto = soma % 11;
        r << base * 10 + (resto < 2 ? 0 : 11 - resto);
    }
    return r;
}

// 120 months from 201501 run through 202412. notasPorMes and outrosPorMes keep their defaults.
Tamanho tamanhoEscritorio(int contribuintes)
{
    Tamanho t;
    t.ies = inscricoes(contribuintes);
    t.periodoInicial = 201501;
    t.meses = 120;
    return t;
}

bool gerar(const Tamanho &t, const Progresso &progresso, QString *erro)
{
    QSqlDatabase db = ModPelk::cnnBanco.db();
    // The total is counted ahead of the writing only so that progress can report a fraction; every
    // taxpayer gets the same months, hence the multiplication below.
    qint64 total = 0;
    for (int mes = 0; mes < t.meses; ++mes)
        for (const Modelo &m : modelos())
            total += linhasDe(m, t, periodoDe(t, mes));
    total *= t.ies.size();

    QSqlQuery contribuinte(db), cabecalho(db);
    if (!contribuinte.prepare(QStringLiteral(
            "INSERT INTO PELK_CONTRIBUINTE (IE, [CNPJ/CPF], NOME, DDDFONE, NUMFONE, EMAIL, TIPO, KOMR, ECF, PRESTADOR, "
            "FecopEspecial, CNAE) VALUES (?, '11222333000181', 'EMPRESA TESTE', '91', '32221234', "
            "'fiscal@empresa.com.br', '0', '2', '2', '2', '2', '4711302')"))
        || !cabecalho.prepare(QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, "
                                             "REGIME, VersaoApuracao) VALUES (?, ?, '1', '1', '1', 216)")))
        return falha(erro, contribuinte.lastError().text() + cabecalho.lastError().text());
    QList<QSqlQuery> insercoes;
    for (const Modelo &m : modelos()) {
        QSqlQuery q(db);
        // One placeholder for each of IE, period and declaration type, plus one per template
        // column.
        const QString marcas = QStringList(3 + int(m.resto.size()), QStringLiteral("?")).join(QLatin1Char(','));
        if (!q.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(m.tabela, marcas)))
            return falha(erro, m.tabela + QLatin1Char(' ') + q.lastError().text());
        insercoes << q;
    }

    // Rows per transaction before a commit. The check runs only after a whole declaration, so a
    // batch can overshoot by up to one declaration's rows.
    constexpr qint64 PorTransacao = 250000;
    qint64 feitas = 0, naTransacao = 0;
    if (!db.transaction())
        return falha(erro, db.lastError().text());
    // Used while a transaction is open: it rolls back the uncommitted batch before reporting.
    // Batches committed earlier stay in the database.
    auto desistir = [&](const QString &motivo) {
        db.rollback();
        return falha(erro, motivo);
    };
    for (const qint64 ie : t.ies) {
        contribuinte.bindValue(0, ie);
        if (!contribuinte.exec())
            return desistir(contribuinte.lastError().text());
        for (int mes = 0; mes < t.meses; ++mes) {
            const int periodo = periodoDe(t, mes);
            const QString textoPeriodo = QString::number(periodo);
            cabecalho.bindValue(0, ie);
            cabecalho.bindValue(1, textoPeriodo);
            if (!cabecalho.exec())
                return desistir(cabecalho.lastError().text());
            for (int i = 0; i < modelos().size(); ++i) {
                const Modelo &m = modelos()[i];
                QSqlQuery &q = insercoes[i];
                const int linhas = linhasDe(m, t, periodo);
                for (int n = 0; n < linhas; ++n) {
                    q.bindValue(0, ie);
                    // Annex tables hold the key as integers; the others take the period and type
                    // as text.
                    q.bindValue(1, m.anexo ? QVariant(periodo) : QVariant(textoPeriodo));
                    q.bindValue(2, m.anexo ? QVariant(1) : QVariant(QStringLiteral("1")));
                    for (int c = 0; c < m.resto.size(); ++c) {
                        const Coluna &col = m.resto[c];
                        QVariant v = col.valor;
                        if (col.tipo == Coluna::Data)
                            v = QStringLiteral("%1-%2-%3")
                                    .arg(periodo / 100)
                                    .arg(periodo % 100, 2, 10, QLatin1Char('0'))
                                    .arg(1 + n % 28, 2, 10, QLatin1Char('0'));
                        else if (col.tipo == Coluna::Sequencia)
                            v = col.valor.toInt() + n;
                        q.bindValue(3 + c, v);
                    }
                    if (!q.exec())
                        return desistir(m.tabela + QLatin1Char(' ') + q.lastError().text());
                }
                feitas += linhas;
                naTransacao += linhas;
            }
            if (naTransacao >= PorTransacao) {
                if (!db.commit() || !db.transaction())
                    return falha(erro, db.lastError().text());
                naTransacao = 0;
                // A progress callback that returns false aborts the run, rolling back the current
                // batch.
                if (progresso && !progresso(feitas, total))
                    return desistir(QStringLiteral("interrompido"));
            }
        }
    }
    if (!db.commit())
        return falha(erro, db.lastError().text());
    // Reports the final count; the return value is ignored here because the work is already
    // committed.
    if (progresso)
        progresso(feitas, total);
    return true;
}

namespace {

// A 126-character Sintegra line: blanks, each piece written from its 1-based position.
QByteArray linhaSintegra(std::initializer_list<std::pair<int, QByteArray>> pecas)
{
    // Pieces overwrite the blanks in place, so fields must not overlap. The CR LF is added after
    // the 126 characters.
    QByteArray l(126, ' ');
    for (const auto &p : pecas)
        l.replace(p.first - 1, p.second.size(), p.second);
    return l + "\r\n";
}

}  // namespace

bool gravarSintegra(const QString &caminho, qint64 ie, int periodo, int notas)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray mes = QByteArray::number(periodo);
    // Example: 201502 gives 28, so the file covers 20150201 to 20150228.
    const QByteArray ultimo = QByteArray::number(QDate(periodo / 100, periodo % 100, 1).daysInMonth());
    f.write(linhaSintegra({{1, "10"}, {3, "12345678000195"}, {17, QByteArray::number(ie)}, {31, "EMPRESA"},
                           {66, "CIDADE"}, {96, "QX"}, {98, "0085123456"}, {108, mes + "01"}, {116, mes + ultimo},
                           {124, "3"}, {125, "3"}, {126, "1"}}));
    for (int i = 1; i <= notas; ++i)
        f.write(linhaSintegra({{1, "50"}, {3, "11222333000181"}, {31, mes + "03"}, {39, "CE"}, {41, "55"}, {43, "1"},
                               {46, QByteArray::number(i).rightJustified(6, '0')}, {52, "1102"}, {56, "T"},
                               {57, "0000000123456"}, {70, "0000000100010"}, {83, "0000000017002"},
                               {96, "0000000000000"}, {109, "0000000023446"}, {122, "1700"}, {126, "N"}}));
    // QFile closes when it leaves scope; the result reflects only the errors recorded during
    // writing.
    return f.error() == QFileDevice::NoError;
}

QString bancoEscritorio(int contribuintes)
{
    return bancoGerado(QStringLiteral("escritorio-%1").arg(contribuintes), tamanhoEscritorio(contribuintes));
}

QString bancoGerado(const QString &nome, const Tamanho &tamanho)
{
    const QDir pasta(QCoreApplication::applicationDirPath() + QStringLiteral("/escala"));
    const QString destino = pasta.filePath(nome + QStringLiteral(".db"));
    // An existing file is reused as it stands. Only the name is checked, not the size it was built
    // with.
    if (QFileInfo::exists(destino))
        return destino;
    QDir().mkpath(pasta.path());
    // What a build that was cut short left.
    QDir obra(pasta.filePath(nome + QStringLiteral(".parcial")));
    // A leftover from an earlier, interrupted build is cleared so the new build starts empty.
    obra.removeRecursively();
    QDir().mkpath(obra.path());

    const QByteArray home = qgetenv("HOME");
    // With HOME pointing at the working folder, the program's data folder and database are created
    // inside it; the old value is restored after the connection closes.
    qputenv("HOME", obra.path().toUtf8());
    reiniciarConfiguracao();
    QString erro;
    // The structural steps and the generation run only if the database opened. Otherwise `ok`
    // stays false and the error text is empty.
    bool ok = ModPelk::AbreBd();
    if (ok) {
        ModPelk::Corrige_Banco();
        ModPelk::AtualizarTabelaDominio();
        ModPelk::AtualizaTabelaDeDados();
        ModPelk::CriarEstruturaAnexos();
        std::fprintf(stderr, "escala: gerando %s (%lld contribuintes × %d meses)\n", qPrintable(destino),
                     static_cast<long long>(tamanho.ies.size()), tamanho.meses);
        ok = gerar(
            tamanho,
            [](qint64 feitas, qint64 total) {
                std::fprintf(stderr, "\rescala: %lld de %lld linhas (%d%%)", static_cast<long long>(feitas),
                             static_cast<long long>(total), int(feitas * 100 / std::max<qint64>(1, total)));
                return true;
            },
            &erro);
        std::fprintf(stderr, "\n");
    }
    // Read before closing and before HOME is restored, so it names the database inside the working
    // folder.
    const QString gerado = caminhoBanco();
    ModPelk::cnnBanco.Close();
    reiniciarConfiguracao();
    qputenv("HOME", home);
    // Either a failed build or a failed rename discards the whole working folder and returns an
    // empty path.
    if (!ok || !QFile::rename(gerado, destino)) {
        std::fprintf(stderr, "escala: %s não foi gerado: %s\n", qPrintable(destino), qPrintable(erro));
        obra.removeRecursively();
        return QString();
    }
    obra.removeRecursively();
    return destino;
}

}  // namespace pelk::escritorio
