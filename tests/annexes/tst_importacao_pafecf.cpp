// The PAF-ECF import: the coupon and item lines read by layout version (cancelled marks, the "P"
// rule, the decimals digits, the totaliser's ICMS, the first bad field named), a whole file
// stored with each coupon's ICMS the exact sum of its items, and every way a run can fail — a bad
// line halfway, the same file twice, a cancel, another taxpayer or period, mangled files — leaving
// the database exactly as it was.
#include "ProgramaTestes.h"
#include "FixturaPafEcf.h"
#include "ImportacaoPafEcf.h"
#include "LinhasPafEcf.h"
#include "ModPelk.h"
#include "Moeda.h"
#include "PelkTeste.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace pelk;
using namespace pelk::anexos;
using namespace pelk::importacao;
namespace paf = pelk::teste::paf;

namespace {

const QString PafSucesso = QStringLiteral("Arquivo Importado com sucesso!");
const QString PafAviso = QStringLiteral("Aviso do Sistema");

Moeda pafM(const char *t)
{
    return *Moeda::lerInvariante(QString::fromLatin1(t));
}

// Rows the annex held before: another cash register of the declaration, and the same register in
// another declaration.
void pafAnexoAnterior()
{
    teste::executar("INSERT INTO PELK_ECF_Detalhe VALUES (281234566, 201507, 1, 'OUTRA', 9, 9, '2015-07-01',"
                    " 50, 50, 8.5, 0, 0, 0, 0)");
    teste::executar("INSERT INTO PELK_ECF_Detalhe_R05 VALUES (281234566, 201507, 1, 'OUTRA', 9, 9, 1, '01T1700',"
                    " 50, 8.5, 1)");
    teste::executar("INSERT INTO PELK_ECF_Detalhe VALUES (281234566, 201506, 1, 'BE0123456789', 1, 1,"
                    " '2015-06-01', 10, 10, 0, 0, 0, 0, 0)");
}

// A valid file of version `versao`: two coupons of three items and one of none, a cancelled
// coupon whose item is still stored, records of other kinds in between.
QList<QByteArray> pafArquivoValido(int versao = 202)
{
    QList<QByteArray> l{paf::u1(), paf::r01("BE0123456789", versao == 201 ? "0201" : "0203"), "R02BE0123456789 X"};
    for (int c = 1; c <= 3; ++c) {
        paf::Cupom cupom;
        cupom.ccf = c;
        cupom.coo = 100 + c;
        l << cupom.linha(versao);
    }
    paf::Cupom cancelado;
    cancelado.ccf = 4;
    cancelado.coo = 104;
    cancelado.cancelado = 'S';
    l << cancelado.linha(versao) << "R03BE0123456789 T";
    for (int c = 1; c <= 2; ++c)
        for (int i = 1; i <= 3; ++i) {
            paf::Item item;
            item.ccf = c;
            item.coo = 100 + c;
            item.item = i;
            item.liquido = 100 * i;   // 1.00, 2.00, 3.00
            item.totalizador = i == 3 ? "F1" : "01T1000";
            l << item.linha(versao);
        }
    paf::Item semCupom;
    semCupom.ccf = 4;
    semCupom.coo = 104;
    l << semCupom.linha(versao) << "R06BE0123456789" << "EAD0123456789ABCDEF";
    return l;
}

}  // namespace

class TstImportacaoPafEcf : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    std::unique_ptr<QTemporaryDir> pasta;

    QString caminho(const QString &nome = QStringLiteral("CAIXA.TXT")) const
    {
        return QDir(pasta->path()).filePath(nome);
    }
    Resultado importar(const QList<QByteArray> &linhas, const Progresso &p = {})
    {
        if (!paf::gravar(caminho(), linhas))
            qWarning() << "arquivo não gravado";
        return importarArquivoPafEcf(caminho(), paf::Chave, p);
    }

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        QVERIFY(amb->abrirBancoNovo());
        pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(pasta->isValid());
    }
    void cleanup()
    {
        pasta.reset();
        amb.reset();
    }

    // ---- the line readers ------------------------------------------------------------------

    void cupom_data()
    {
        QTest::addColumn<int>("versao");
        QTest::addColumn<char>("tipoDesconto");
        QTest::addColumn<qint64>("desconto");
        QTest::addColumn<char>("tipoAcrescimo");
        QTest::addColumn<qint64>("acrescimo");
        QTest::addColumn<Moeda>("valorDesconto");
        QTest::addColumn<Moeda>("valorAcrescimo");
        // Gross value 200.00 throughout.
        QTest::newRow("201 desconto P") << 201 << 'P' << qint64(1000) << 'V' << qint64(0) << pafM("20") << pafM("0");
        QTest::newRow("201 desconto valor") << 201 << 'V' << qint64(1000) << 'V' << qint64(0) << pafM("10") << pafM("0");
        QTest::newRow("201 desconto tipo branco") << 201 << ' ' << qint64(1000) << ' ' << qint64(0) << pafM("10")
                                                  << pafM("0");
        QTest::newRow("202 acréscimo P") << 202 << 'V' << qint64(0) << 'P' << qint64(1250) << pafM("0") << pafM("25");
        QTest::newRow("204 acréscimo valor") << 204 << 'V' << qint64(0) << 'V' << qint64(1250) << pafM("0")
                                             << pafM("12.5");
        // 0.01% of 200.00 is 0.02; 0.33% is 0.66; 33.33% of 200.00 is 66.66.
        QTest::newRow("203 P centésimos") << 203 << 'P' << qint64(3333) << 'P' << qint64(1) << pafM("66.66")
                                          << pafM("0.02");
    }
    // Fields by version: the 9-digit counters of 202-204 push every later field by 6; the
    // discount and addition follow their type characters.
    void cupom()
    {
        QFETCH(int, versao);
        QFETCH(char, tipoDesconto);
        QFETCH(qint64, desconto);
        QFETCH(char, tipoAcrescimo);
        QFETCH(qint64, acrescimo);
        QFETCH(Moeda, valorDesconto);
        QFETCH(Moeda, valorAcrescimo);
        paf::Cupom c;
        c.serial = "SN 01";
        c.ccf = versao == 201 ? 654321 : 987654321;
        c.coo = versao == 201 ? 123456 : 123456789;
        c.data = "20150731";
        c.bruto = 20000;
        c.liquido = 19123;
        c.tipoDesconto = tipoDesconto;
        c.desconto = desconto;
        c.tipoAcrescimo = tipoAcrescimo;
        c.acrescimo = acrescimo;
        c.cpf = "12345678000195";
        const pafecf::Cupom lido = pafecf::lerR04(leitura::Campos(c.linha(versao)), versao);
        QVERIFY(!lido.cancelado);
        QCOMPARE(lido.nFabricacao, QStringLiteral("SN 01").leftJustified(20, QLatin1Char(' ')));
        QCOMPARE(lido.ccf, double(c.ccf));
        QCOMPARE(lido.coo, double(c.coo));
        QCOMPARE(lido.dataEmissao, QStringLiteral("31/07/2015"));
        QCOMPARE(lido.valorBruto, pafM("200"));
        QCOMPARE(lido.valorLiquido, pafM("191.23"));
        QCOMPARE(lido.valorDesconto, valorDesconto);
        QCOMPARE(lido.valorAcrescimo, valorAcrescimo);
        QCOMPARE(lido.cpfCnpj, 12345678000195.0);
    }

    void item_data()
    {
        QTest::addColumn<int>("versao");
        QTest::addColumn<qint64>("liquido");
        QTest::addColumn<int>("decValor");
        QTest::addColumn<QByteArray>("totalizador");
        QTest::addColumn<Moeda>("valorLiquido");
        QTest::addColumn<Moeda>("valorIcms");
        QTest::newRow("F1") << 202 << qint64(1000) << 2 << QByteArray("F1") << pafM("10") << pafM("0");
        QTest::newRow("01S0500") << 201 << qint64(1000) << 2 << QByteArray("01S0500") << pafM("10") << pafM("0");
        QTest::newRow("02T0700") << 202 << qint64(10000) << 2 << QByteArray("02T0700") << pafM("100") << pafM("7");
        QTest::newRow("03T1800") << 201 << qint64(999) << 2 << QByteArray("03T1800") << pafM("9.99") << pafM("1.7982");
        QTest::newRow("01T1700") << 204 << qint64(1000) << 2 << QByteArray("01T1700") << pafM("10") << pafM("1.7");
        QTest::newRow("decimal 3") << 202 << qint64(12345) << 3 << QByteArray("F1") << pafM("12.345") << pafM("0");
        QTest::newRow("decimal 0") << 201 << qint64(12345) << 0 << QByteArray("F1") << pafM("12345") << pafM("0");
        // Past four decimals the value is rounded, halves to even; so is the ICMS.
        QTest::newRow("decimal 6 metade par") << 202 << qint64(1234550) << 6 << QByteArray("F1") << pafM("1.2346")
                                              << pafM("0");
        QTest::newRow("decimal 6 metade ímpar") << 202 << qint64(1234650) << 6 << QByteArray("F1")
                                                << pafM("1.2346") << pafM("0");
        QTest::newRow("ICMS metade para par") << 202 << qint64(1) << 4 << QByteArray("01T5000") << pafM("0.0001")
                                              << pafM("0");
        QTest::newRow("ICMS metade sobe ao par") << 202 << qint64(3) << 4 << QByteArray("01T5000")
                                                 << pafM("0.0003") << pafM("0.0002");
    }
    // Values by their decimals digit, and the ICMS from the totaliser's third character and rate.
    void item()
    {
        QFETCH(int, versao);
        QFETCH(qint64, liquido);
        QFETCH(int, decValor);
        QFETCH(QByteArray, totalizador);
        QFETCH(Moeda, valorLiquido);
        QFETCH(Moeda, valorIcms);
        paf::Item i;
        i.coo = versao == 201 ? 123456 : 123456789;
        i.ccf = versao == 201 ? 654321 : 987654321;
        i.item = 17;
        i.quantidade = 1250;
        i.decQuantidade = 2;
        i.liquido = liquido;
        i.decValor = decValor;
        i.totalizador = totalizador;
        const pafecf::Item lido = pafecf::lerR05(leitura::Campos(i.linha(versao)), versao);
        QVERIFY(!lido.cancelado);
        QCOMPARE(lido.coo, double(i.coo));
        QCOMPARE(lido.ccf, double(i.ccf));
        QCOMPARE(lido.item, qint16(17));
        QCOMPARE(lido.totalizador, QString::fromLatin1(totalizador.leftJustified(7, ' ')));
        QCOMPARE(lido.quantidade, 12.5);
        QCOMPARE(lido.valorLiquido, valorLiquido);
        QCOMPARE(lido.valorIcms, valorIcms);
    }

    void cancelados_data()
    {
        QTest::addColumn<int>("versao");
        QTest::addColumn<char>("marca");
        QTest::addColumn<bool>("cancelado");
        QTest::newRow("201 S") << 201 << 'S' << true;
        QTest::newRow("202 S") << 202 << 'S' << true;
        QTest::newRow("204 S") << 204 << 'S' << true;
        QTest::newRow("201 N") << 201 << 'N' << false;
        QTest::newRow("202 parcial") << 202 << 'P' << false;
        QTest::newRow("202 minúsculo") << 202 << 's' << false;
    }
    // Only "S" at the version's position cancels; a cancelled line is not read any further, so a
    // garbled field after the mark does not matter. A mark at the other version's place is no mark.
    void cancelados()
    {
        QFETCH(int, versao);
        QFETCH(char, marca);
        QFETCH(bool, cancelado);
        paf::Cupom c;
        c.cancelado = marca;
        QByteArray r04 = c.linha(versao);
        paf::Item i;
        i.cancelado = marca;
        QByteArray r05 = i.linha(versao);
        if (cancelado) {
            paf::por(r04, 47, "ABCDEF");
            paf::por(r05, 47, "ABCDEF");
        }
        QCOMPARE(pafecf::lerR04(leitura::Campos(r04), versao).cancelado, cancelado);
        QCOMPARE(pafecf::lerR05(leitura::Campos(r05), versao).cancelado, cancelado);

        // "S" at the other layout's place is no mark: unread in a 201 line, part of the net value
        // in a 202-204 line (which then refuses it rather than skip it).
        paf::Cupom normal;
        QByteArray l = normal.linha(versao);
        paf::por(l, versao == 201 ? 129 : 123, "S");
        if (versao == 201) {
            QVERIFY(!pafecf::lerR04(leitura::Campos(l), versao).cancelado);
        } else {
            QString campo;
            try {
                pafecf::lerR04(leitura::Campos(l), versao);
            } catch (const leitura::Recusa &r) {
                campo = r.campo;
            }
            QCOMPARE(campo, QStringLiteral("Valor Liquido (posição 115 a 128)"));
        }
    }

    void recusas_data()
    {
        QTest::addColumn<QByteArray>("linha");
        QTest::addColumn<int>("versao");
        QTest::addColumn<QString>("campo");
        const QByteArray r04_202 = paf::Cupom().linha(202);
        const QByteArray r04_201 = paf::Cupom().linha(201);
        const QByteArray r05_202 = paf::Item().linha(202);
        const QByteArray r05_201 = paf::Item().linha(201);
        auto mudar = [](QByteArray l, int ini, const QByteArray &v) {
            paf::por(l, ini, v);
            return l;
        };
        QTest::newRow("R04 curta antes de 47") << r04_202.left(46) << 202 << "Nº CCF (posição 47 a 55)";
        QTest::newRow("R04 curta no CCF") << r04_202.left(50) << 202 << "Nº CCF (posição 47 a 55)";
        QTest::newRow("R04 201 curta antes de 47") << r04_201.left(30) << 201 << "Nº CCF (posição 47 a 52)";
        QTest::newRow("R04 COO com letra") << mudar(r04_202, 60, "X") << 202 << "Nº COO (posição 56 a 64)";
        QTest::newRow("R04 data impossível") << mudar(r04_201, 59, "20150231") << 201
                                             << "Data Emissão (posição 59 a 66)";
        QTest::newRow("R04 bruto em branco") << mudar(r04_202, 73, QByteArray(14, ' ')) << 202
                                             << "Valor Bruto (posição 73 a 86)";
        QTest::newRow("R04 líquido negativo") << mudar(r04_201, 109, "-0000000000100") << 201
                                              << "Valor Liquido (posição 109 a 122)";
        QTest::newRow("R04 desconto") << mudar(r04_202, 90, "A") << 202 << "Valor do Desconto (posição 87 a 99)";
        QTest::newRow("R04 acréscimo") << mudar(r04_201, 100, "?") << 201 << "Valor do Acrescimo (posição 95 a 107)";
        QTest::newRow("R04 201 comprador em branco") << mudar(r04_201, 178, QByteArray(14, ' ')) << 201
                                                     << "CPF/CNPJ do adquirente (posição 178 a 191)";
        QTest::newRow("R04 202 comprador em branco") << mudar(r04_202, 184, QByteArray(14, ' ')) << 202
                                                     << "CPF/CNPJ do adquirente (posição 184 a 197)";
        QTest::newRow("R04 202 sem comprador") << r04_202.left(183) << 202
                                               << "CPF/CNPJ do adquirente (posição 184 a 197)";
        // The first bad field in reading order is named: the net value comes before the discount.
        QTest::newRow("R04 ordem de leitura") << mudar(mudar(r04_202, 90, "A"), 120, "B") << 202
                                              << "Valor Liquido (posição 115 a 128)";
        QTest::newRow("R05 COO") << mudar(r05_201, 47, "A") << 201 << "Nº COO (posição 47 a 52)";
        QTest::newRow("R05 CCF") << mudar(r05_202, 64, "A") << 202 << "Nº CCF (posição 56 a 64)";
        QTest::newRow("R05 item") << mudar(r05_202, 65, "X") << 202 << "Nº Item (posição 65 a 67)";
        QTest::newRow("R05 decimal quantidade") << mudar(r05_201, 267, "X") << 201
                                                << "Decimal Quantidade (posição 267 a 267)";
        QTest::newRow("R05 decimal valor") << mudar(r05_202, 274, " ") << 202 << "Decimal Valor (posição 274 a 274)";
        QTest::newRow("R05 curta") << r05_202.left(273) << 202 << "Decimal Valor (posição 274 a 274)";
        QTest::newRow("R05 valor") << mudar(r05_202, 220, ".") << 202 << "Valor Liquido (posição 216 a 229)";
        QTest::newRow("R05 quantidade") << mudar(r05_201, 176, "1,5    ") << 201 << "Quantidade (posição 176 a 182)";
        // A rate that is no number after the "T" is reported with the quantity's caption.
        QTest::newRow("R05 alíquota") << mudar(r05_202, 230, "01TAB00") << 202 << "Quantidade (posição 182 a 188)";
        // A byte the code page does not have is refused wherever it stands, stored text included.
        QTest::newRow("R04 série com byte fora da página") << mudar(r04_202, 10, "\x81") << 202
                                                           << "Nº de fabricação do ECF (posição 4 a 23)";
        QTest::newRow("R05 série com byte fora da página") << mudar(r05_201, 23, "\x8D") << 201
                                                           << "Nº de fabricação do ECF (posição 4 a 23)";
        QTest::newRow("R05 totalizador com byte fora da página") << mudar(r05_202, 233, "\x90") << 202
                                                                 << "Totalizador (posição 230 a 236)";
        QTest::newRow("R04 curta na série com byte fora da página") << r04_201.left(11) + "\x9D" << 201
                                                                    << "Nº de fabricação do ECF (posição 4 a 23)";
        QTest::newRow("R04 antes de R01") << r04_202 << 0 << "Registro R01 (ausente antes desta linha)";
        QTest::newRow("R05 antes de R01") << r05_202 << 0 << "Registro R01 (ausente antes desta linha)";
    }
    // A line that cannot be read names the first field that failed, with its version's positions.
    void recusas()
    {
        QFETCH(QByteArray, linha);
        QFETCH(int, versao);
        QFETCH(QString, campo);
        QString dado;
        try {
            // Decoded as the import decodes a line of the file.
            const leitura::Campos l(linha);
            if (linha.startsWith("R04"))
                pafecf::lerR04(l, versao);
            else
                pafecf::lerR05(l, versao);
        } catch (const leitura::Recusa &r) {
            dado = r.campo;
        }
        QCOMPARE(dado, campo);
    }

    // ---- whole files -----------------------------------------------------------------------

    // Each coupon's ICMS is the exact sum of its items however the file orders them: items coupon
    // after coupon (summed while read; a lower-case serial is the same cash register), items out of
    // order, a coupon after its items, a cash register met again, and an item the declaration held
    // before the run, which belongs in its coupon's sum.
    void icmsDosCuponsEmQualquerOrdem_data()
    {
        const auto cupom = [](const QByteArray &serial, qint64 n) {
            paf::Cupom c;
            c.serial = serial;
            c.ccf = c.coo = n;
            return c.linha();
        };
        const auto item = [](const QByteArray &serial, qint64 n, int numero, qint64 liquido, const QByteArray &tot) {
            paf::Item i;
            i.serial = serial;
            i.ccf = i.coo = n;
            i.item = numero;
            i.liquido = liquido;
            i.totalizador = tot;
            return i.linha();
        };
        const QByteArray a11 = item("BE01", 1, 1, 1000, "01T1700"), a12 = item("BE01", 1, 2, 500, "01T1700");
        const QByteArray a21 = item("BE01", 2, 1, 1000, "02T0700"), b11 = item("be02", 1, 1, 1000, "01T1700");
        const QList<QByteArray> inicio{paf::u1(), paf::r01("BE01")};
        const QList<QByteArray> cupons{cupom("BE01", 1), cupom("BE01", 2), cupom("BE02", 1)};
        const QString somas = QStringLiteral("BE01|1.0|2.55;BE01|2.0|0.7;BE02|1.0|1.7");
        QTest::addColumn<QList<QByteArray>>("linhas");
        QTest::addColumn<bool>("itemAnterior");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("na ordem") << inicio + cupons + QList<QByteArray>{a11, a12, a21, b11} << false << somas;
        QTest::newRow("fora de ordem") << inicio + cupons + QList<QByteArray>{a21, a11, b11, a12} << false << somas;
        QTest::newRow("cupom depois dos itens")
            << inicio + QList<QByteArray>{cupom("BE01", 1), cupom("BE02", 1), a11, a12, a21, b11, cupom("BE01", 2)}
            << false << somas;
        QTest::newRow("caixa de novo") << inicio + cupons + QList<QByteArray>{a11, b11, a12, a21} << false << somas;
        QTest::newRow("item anterior") << inicio + cupons + QList<QByteArray>{a11, a12, a21, b11} << true
                                       << QStringLiteral("BE01|1.0|2.55;BE01|2.0|1.7;BE02|1.0|1.7");
    }
    void icmsDosCuponsEmQualquerOrdem()
    {
        QFETCH(QList<QByteArray>, linhas);
        QFETCH(bool, itemAnterior);
        QFETCH(QString, esperado);
        if (itemAnterior)
            teste::executar("INSERT INTO PELK_ECF_Detalhe_R05 VALUES (281234566, 201507, 1, 'BE01', 2, 2, 9, '01T1700',"
                            " 10, 1, 1)");
        const Resultado r = importar(linhas);
        QVERIFY2(r.ok(), qPrintable(r.mensagem));
        QCOMPARE(teste::valor("SELECT group_concat(NFabricacao || '|' || CCFDocumento || '|' || ValorICMS, ';') FROM"
                              " (SELECT * FROM PELK_ECF_Detalhe ORDER BY NFabricacao, CCFDocumento)"),
                 esperado);
    }

    void arquivoCompleto_data()
    {
        QTest::addColumn<int>("versao");
        QTest::newRow("201") << 201;
        QTest::newRow("203") << 203;
    }
    // Every coupon but the cancelled one, every item (the cancelled coupon's too), each coupon's
    // ICMS the exact sum of its items (0.10 + 0.20 + 0 is 0.3, not a float's neighbour of it),
    // a coupon without items keeps 0; the rows that were there stay; success box.
    void arquivoCompleto()
    {
        QFETCH(int, versao);
        pafAnexoAnterior();
        const Resultado r = importar(pafArquivoValido(versao));
        QVERIFY2(r.ok(), qPrintable(r.mensagem));
        QCOMPARE(r.mensagem, PafSucesso);
        QCOMPARE(r.icone, std::optional<Icone>(Icone::Exclamacao));
        QCOMPARE(r.titulo, PafAviso);
        QVERIFY2(amb->mensagens().mostradas().isEmpty(), qPrintable(amb->mensagens().textos().join(QLatin1Char('/'))));

        const QString daCaixa = QStringLiteral(" FROM %1 WHERE IE = 281234566 AND Periodo = 201507 AND Tipo = 1"
                                               " AND NFabricacao = 'BE0123456789'");
        QCOMPARE(teste::contar(QStringLiteral("SELECT COUNT(*)") + daCaixa.arg(QLatin1String("PELK_ECF_Detalhe"))), 3);
        QCOMPARE(teste::contar(QStringLiteral("SELECT COUNT(*)") + daCaixa.arg(QLatin1String("PELK_ECF_Detalhe_R05"))),
                 7);
        QCOMPARE(teste::contar(QStringLiteral("SELECT COUNT(*)") + daCaixa.arg(QLatin1String("PELK_ECF_Detalhe"))
                               + QStringLiteral(" AND CCFDocumento IN (1, 2) AND ValorICMS = 0.3")),
                 2);
        QCOMPARE(teste::valor(QStringLiteral("SELECT ValorICMS") + daCaixa.arg(QLatin1String("PELK_ECF_Detalhe"))
                              + QStringLiteral(" AND CCFDocumento = 3")),
                 QStringLiteral("0"));
        QCOMPARE(teste::valor(QStringLiteral("SELECT DataEmissao || '|' || ValorBruto || '|' || CPFCNPJ")
                              + daCaixa.arg(QLatin1String("PELK_ECF_Detalhe")) + QStringLiteral(" AND CCFDocumento = 2")),
                 QStringLiteral("2015-07-05|100.0|12345678909.0"));
        // Each coupon equals the sum of its items, over every stored coupon.
        QCOMPARE(teste::contar("SELECT COUNT(*) FROM PELK_ECF_Detalhe AS C JOIN PELK_ECF_Detalhe_R05viewTT AS V"
                               " ON V.IE = C.IE AND V.Periodo = C.Periodo AND V.Tipo = C.Tipo"
                               " AND V.NFabricacao = C.NFabricacao AND V.CCFDocumento = C.CCFDocumento"
                               " AND V.COODocumento = C.COODocumento WHERE abs(V.SomaDeValorICMS - C.ValorICMS) > 1e-9"),
                 0);
        QCOMPARE(teste::contar("SELECT COUNT(*) FROM PELK_ECF_Detalhe WHERE NFabricacao = 'OUTRA' AND ValorICMS = 8.5"),
                 1);
        QCOMPARE(teste::contar("SELECT COUNT(*) FROM PELK_ECF_Detalhe WHERE Periodo = 201506"), 1);
    }

    // A serial with an apostrophe and a file whose R01 writes the IE with dots and a hyphen and a
    // version 0204: stored and summed like any other. A serial with a byte of the code page's own
    // range (0x80 is the euro sign) is stored as that character, not as a control character.
    void serialComApostrofo()
    {
        paf::Cupom c;
        c.serial = "BE'01";
        paf::Item i;
        i.serial = "BE'01";
        i.totalizador = "01T1200";
        i.liquido = 12345;   // 123.45 at 12% is 14.814
        const Resultado r = importar({paf::u1("  281234566"), paf::r01("BE'01", "0204", "201507", "28.123.456-6"),
                                      c.linha(204), i.linha(204)});
        QVERIFY2(r.ok(), qPrintable(r.mensagem));
        QCOMPARE(teste::valor("SELECT ValorICMS FROM PELK_ECF_Detalhe WHERE NFabricacao = 'BE''01'"),
                 QStringLiteral("14.814"));

        c.serial = "BE\x80" "02";
        i.serial = c.serial;
        QVERIFY(importar({paf::u1(), paf::r01(c.serial), c.linha(), i.linha()}).ok());
        QCOMPARE(teste::valor("SELECT NFabricacao FROM PELK_ECF_Detalhe_R05 WHERE NFabricacao LIKE 'BE_02'"),
                 QStringLiteral("BE\u20AC02"));
    }

    void recusaNoMeio_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QStringList>("caixas");
        QTest::addColumn<int>("linha");
        QTest::newRow("campo R05") << "campo" << QStringList{
            QStringLiteral("Arquivo com conteúdo inválido. Erro layout na linha 13 - R05 campo: Nº Item (posição 65 a 67)"),
            QStringLiteral("Erro na Importação do Arquivo, linha 13\rSerão removidas as informações já importadas")}
                                   << 13;
        QTest::newRow("item repetido") << "repetido" << QStringList() << 13;
        QTest::newRow("segundo R01 de outro período") << "periodo" << QStringList{
            QStringLiteral("Erro na Importação do Arquivo, registro R01 - linha 13\rArquivo com Período diferente ao "
                           "selecionado\rCampo: Período de Referência (posição 291 a 296)")}
                                                      << 13;
        QTest::newRow("segundo R01 ilegível") << "ilegivel" << QStringList{
            QStringLiteral("Arquivo com conteúdo inválido. Erro layout na linha 13 - R01 campo: Versão do PAF-ECF "
                           "(posição 307 a 310)")}
                                              << 13;
    }
    // A run that fails at line 13, after coupons and items were stored: every table is as it was,
    // the rows an earlier import stored included; the boxes name the line (and the field).
    void recusaNoMeio()
    {
        QFETCH(QString, caso);
        QFETCH(QStringList, caixas);
        QFETCH(int, linha);
        pafAnexoAnterior();
        const QStringList antes = teste::bancoInteiro();
        QList<QByteArray> l = pafArquivoValido();
        QCOMPARE(l.size(), 17);
        QByteArray &alvo = l[12];
        QVERIFY(alvo.startsWith("R05"));
        if (caso == QLatin1String("campo"))
            paf::por(alvo, 65, "A");
        else if (caso == QLatin1String("repetido"))
            alvo = l[11];
        else if (caso == QLatin1String("periodo"))
            alvo = paf::r01("SEGUNDA", "0202", "201508");
        else
            alvo = paf::r01("SEGUNDA", "02.2");
        const Resultado r = importar(l);
        QVERIFY(!r.ok());
        QCOMPARE(r.linha, linha);
        QCOMPARE(teste::bancoInteiro(), antes);
        // The boxes shown during the run, then the one the window shows for the result.
        const QStringList textos = amb->mensagens().textos() << r.mensagem;
        if (caso == QLatin1String("repetido")) {
            // The database layer's duplicate-key boxes, then the roll-back.
            QVERIFY2(textos.size() >= 2, qPrintable(textos.join(QLatin1Char('/'))));
            QVERIFY2(textos.last().startsWith(QStringLiteral("Erro na Importação do Arquivo, linha 13\r")),
                     qPrintable(textos.join(QLatin1Char('/'))));
        } else {
            QCOMPARE(textos, caixas);
        }
        if (caso == QLatin1String("campo"))
            QCOMPARE(amb->mensagens().mostradas().first().titulo, QStringLiteral("Erro na Importação PAF-ECF"));
        QCOMPARE(r.icone,
                 std::optional<Icone>(caso == QLatin1String("periodo") || caso == QLatin1String("ilegivel")
                                          ? Icone::Critico
                                          : Icone::Informacao));
    }

    // The same file twice: the second run fails on its first coupon and keeps the first run's rows;
    // with them deleted, a third run stores them again.
    void mesmoArquivoDuasVezes()
    {
        QVERIFY(importar(pafArquivoValido()).ok());
        const QStringList depois = teste::bancoInteiro();
        amb->mensagens().limpar();
        const Resultado r = importar(pafArquivoValido());
        QVERIFY(!r.ok());
        QCOMPARE(r.linha, 4);
        QVERIFY(amb->mensagens().textos().last().startsWith(QLatin1String("Registro duplicado")));
        QCOMPARE(r.mensagem,
                 QStringLiteral("Erro na Importação do Arquivo, linha 4\rSerão removidas as informações já importadas"));
        QCOMPARE(teste::bancoInteiro(), depois);
        teste::executar("DELETE FROM PELK_ECF_Detalhe");
        teste::executar("DELETE FROM PELK_ECF_Detalhe_R05");
        QVERIFY(importar(pafArquivoValido()).ok());
        QCOMPARE(teste::bancoInteiro(), depois);
    }

    // A cancel after some lines were stored leaves nothing.
    void cancelar()
    {
        pafAnexoAnterior();
        const QStringList antes = teste::bancoInteiro();
        int chamadas = 0;
        const Resultado r = importar(pafArquivoValido(), [&](qint64, qint64) { return ++chamadas < 10; });
        QCOMPARE(r.fim, FimImportacao::Cancelada);
        QCOMPARE(chamadas, 10);
        QCOMPARE(teste::bancoInteiro(), antes);
    }

    void cabecalho_data()
    {
        QTest::addColumn<QList<QByteArray>>("linhas");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<Icone>("icone");
        const QString nao = QStringLiteral("Erro na Importação do Arquivo, linha 1\rArquivo NÃO está no layout PAF-ECF");
        const QString r01 = QStringLiteral("Erro na Importação do Arquivo, registro R01 - linha 2\r");
        QTest::newRow("sem U1") << QList<QByteArray>{paf::r01()} << nao << Icone::Informacao;
        QTest::newRow("primeira linha em branco") << QList<QByteArray>{"", paf::u1()} << nao << Icone::Informacao;
        QTest::newRow("U1 de outro contribuinte")
            << QList<QByteArray>{paf::u1("281234567"), paf::r01()}
            << QStringLiteral("Erro na Importação do Arquivo, linha 1\rArquivo NÃO pertence ao contribuinte "
                              "selecionado\rCampo: Inscrição Estadual (posição 17 a 30)")
            << Icone::Informacao;
        QTest::newRow("U1 com letras")
            << QList<QByteArray>{paf::u1("28123A566")}
            << QStringLiteral("Arquivo com conteúdo inválido. Erro layout na linha 1 - U1 campo: Inscrição Estadual "
                              "(posição 17 a 30)")
            << Icone::Critico;
        QTest::newRow("R01 de outro contribuinte")
            << QList<QByteArray>{paf::u1(), paf::r01("A", "0202", "201507", "281234567")}
            << r01 + QStringLiteral("Arquivo com Inscrição Estadual diferente da selecionada\rCampo: Inscrição "
                                    "Estadual (posição 113 a 126)")
            << Icone::Critico;
        QTest::newRow("R01 de outro período")
            << QList<QByteArray>{paf::u1(), paf::r01("A", "0202", "201506")}
            << r01 + QStringLiteral("Arquivo com Período diferente ao selecionado\rCampo: Período de Referência "
                                    "(posição 291 a 296)")
            << Icone::Critico;
        QTest::newRow("R01 versão 0205")
            << QList<QByteArray>{paf::u1(), paf::r01("A", "0205")}
            << r01 + QStringLiteral("Versão do layout PAF-ECF NÃO autorizada\rCampo: Versão do PAF-ECF (posição 307 a "
                                    "310)")
            << Icone::Critico;
        QTest::newRow("R01 versão 0200")
            << QList<QByteArray>{paf::u1(), paf::r01("A", "0200")}
            << r01 + QStringLiteral("Versão do layout PAF-ECF NÃO autorizada\rCampo: Versão do PAF-ECF (posição 307 a "
                                    "310)")
            << Icone::Critico;
        QTest::newRow("R01 série em branco")
            << QList<QByteArray>{paf::u1(), paf::r01("")}
            << r01 + QStringLiteral("Nº Fabricação da Máquina ECF não pode ser vazio\rCampo: Nº Fabricação da "
                                    "Máquina ECF (posição 4 a 23)")
            << Icone::Critico;
        QTest::newRow("R01 sem dígitos na IE")
            << QList<QByteArray>{paf::u1(), paf::r01("A", "0202", "201507", "ISENTO")}
            << QStringLiteral("Arquivo com conteúdo inválido. Erro layout na linha 2 - R01 campo: Inscrição Estadual "
                              "(posição 113 a 126)")
            << Icone::Critico;
        QTest::newRow("R01 curto")
            << QList<QByteArray>{paf::u1(), paf::r01().left(300)}
            << QStringLiteral("Arquivo com conteúdo inválido. Erro layout na linha 2 - R01 campo: Versão do PAF-ECF "
                              "(posição 307 a 310)")
            << Icone::Critico;
    }
    // The checks of U1 and R01: their messages and icons exactly, and nothing written.
    void cabecalho()
    {
        QFETCH(QList<QByteArray>, linhas);
        QFETCH(QString, mensagem);
        QFETCH(Icone, icone);
        const QStringList antes = teste::bancoInteiro();
        paf::Cupom c;
        linhas << c.linha();
        const Resultado r = importar(linhas);
        QVERIFY(!r.ok());
        QCOMPARE(r.mensagem, mensagem);
        QCOMPARE(r.icone, std::optional<Icone>(icone));
        QCOMPARE(r.titulo, PafAviso);
        QVERIFY(amb->mensagens().mostradas().isEmpty());
        QCOMPARE(teste::bancoInteiro(), antes);
    }

    // An empty file and one that cannot be opened: their own messages, nothing written.
    void arquivoVazioOuAusente()
    {
        const QStringList antes = teste::bancoInteiro();
        QVERIFY(paf::gravar(caminho(), {}));
        Resultado r = importarArquivoPafEcf(caminho(), paf::Chave);
        QCOMPARE(r.fim, FimImportacao::ArquivoVazio);
        QCOMPARE(r.mensagem, QStringLiteral("Arquivo esta vázio"));
        QCOMPARE(r.icone, std::optional<Icone>(Icone::Exclamacao));
        r = importarArquivoPafEcf(caminho(QStringLiteral("NAOEXISTE.TXT")), paf::Chave);
        QVERIFY(!r.ok());
        QVERIFY2(r.mensagem.contains(QLatin1String("NAOEXISTE.TXT")), qPrintable(r.mensagem));
        QCOMPARE(teste::bancoInteiro(), antes);
    }

    // Variants of a valid file — cut anywhere, bytes changed, lines repeated — never crash and end
    // either in success or in a message; a failure names its line (past the header checks, which
    // name line 1 or the R01's) and leaves the database as it was.
    void arquivosMutilados()
    {
        pafAnexoAnterior();
        const QStringList antes = teste::bancoInteiro();
        const QList<QByteArray> base = pafArquivoValido(202);
        QByteArray inteiro;
        for (const QByteArray &l : base)
            inteiro += l + "\r\n";
        QRandomGenerator aleatorio(20150731);
        static const QRegularExpression comLinha(QStringLiteral("linha \\d+"));
        int sucessos = 0;
        for (int n = 0; n < 300; ++n) {
            QByteArray a = inteiro;
            switch (n % 3) {
            case 0:
                a.truncate(int(aleatorio.bounded(a.size())));
                break;
            case 1:
                for (int k = 0, t = 1 + int(aleatorio.bounded(4)); k < t; ++k)
                    a[int(aleatorio.bounded(a.size()))] = char(aleatorio.bounded(256));
                break;
            default: {
                QList<QByteArray> l = a.split('\n');
                const int i = int(aleatorio.bounded(l.size()));
                l.insert(int(aleatorio.bounded(l.size())), l[i]);
                a = l.join('\n');
            }
            }
            QFile f(caminho());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(a);
            f.close();
            amb->mensagens().limpar();
            const Resultado r = importarArquivoPafEcf(caminho(), paf::Chave);
            if (r.ok()) {
                ++sucessos;
                teste::executar("DELETE FROM PELK_ECF_Detalhe WHERE NFabricacao <> 'OUTRA' AND Periodo = 201507");
                teste::executar("DELETE FROM PELK_ECF_Detalhe_R05 WHERE NFabricacao <> 'OUTRA'");
                QCOMPARE(teste::bancoInteiro(), antes);
                continue;
            }
            QVERIFY2(r.fim == FimImportacao::FalhaLinha || r.fim == FimImportacao::ArquivoVazio,
                     qPrintable(QStringLiteral("%1: %2").arg(n).arg(r.mensagem)));
            if (r.fim == FimImportacao::FalhaLinha) {
                QVERIFY2(r.linha > 0 && comLinha.match(r.mensagem).hasMatch(),
                         qPrintable(QStringLiteral("%1: %2").arg(n).arg(r.mensagem)));
            }
            QCOMPARE(teste::bancoInteiro(), antes);
        }
        // The mangling must not be so gentle that every variant passes, nor so rough that none does.
        QVERIFY(sucessos > 0 && sucessos < 300);
    }
};

PELK_TESTE(TstImportacaoPafEcf)
#include "tst_importacao_pafecf.moc"
