// CFOP and UF boxes: the UF-by-CFOP rule, the key filters, the D.DDD form, the look-ups in the
// shipped PELK_CFOP table and the rules run on leaving the boxes.
#include "ProgramaTestes.h"
#include "ChaveDeclaracao.h"
#include "PelkTeste.h"
#include "RegrasCFOP.h"

#include <QtTest>

using namespace pelk;
using namespace pelk::documentos;

namespace {

const QString Estado = QStringLiteral("Operação de Entrada ou Saida no Estado UF deverá ser QX-ARDENA");
const QString InterestadualSalvar =
    QStringLiteral("Operação Interestadual UF deverá ser diferente de QX-ARDENA ou EX-EXTERIOR");
const QString Exportacao = QStringLiteral("Operação de Exportação UF deverá ser informada como EX-EXTERIOR");
const QString EntradasEstado = QStringLiteral("Operação de Entradas  no Estado UF deverá ser QX-ARDENA");
const QString SaidasEstado = QStringLiteral("Operação de Saídas no estado UF deverá ser QX-ARDENA");
const QString Interestadual = QStringLiteral("Operação Interestadual UF deverá ser diferente de QX-ARDENA");
const QString SemCFOP = QStringLiteral("O Codigo Fiscal de Operação deverá ser informada");

// An optional UF instruction as one text: "<sem>" leaves the box, "" clears it.
QString uf(const std::optional<QString> &u) { return u ? *u : QStringLiteral("<sem>"); }

}  // namespace

// The fixture builds one Ambiente with a fresh database for all slots. The description look-ups
// read the shipped PELK_CFOP rows, and the message recorder is checked by consultas and
// avisosNaCaixaDeMensagem.
class TstRegrasCFOP : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;

private slots:
    void initTestCase()
    {
        amb = std::make_unique<teste::Ambiente>();
        // Every later slot that reads PELK_CFOP depends on this database opening; if it fails, the
        // whole class stops.
        QVERIFY(amb->abrirBancoNovo());
    }
    // Releases the environment and its database once every slot has run.
    void cleanupTestCase() { amb.reset(); }

    void ufPorCFOPAoSalvar_data()
    {
        QTest::addColumn<QString>("cfop");
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QString>("mensagem");
        // The first CFOP digit picks the rule at save time. 1 and 5 need QX, 2 and 6 refuse both
        // QX and EX, and 7 refuses QX. Codes starting 0, 3, 4, 8 and 9 pass with any UF.
        QTest::newRow("1 com QX") << "1.102" << "QX - Ardena" << "";
        QTest::newRow("1 com outro estado") << "1.102" << "SP - São Paulo" << Estado;
        QTest::newRow("5 sem UF") << "5.102" << "" << Estado;
        QTest::newRow("5 com outro estado") << "5.102" << "SP - São Paulo" << Estado;
        QTest::newRow("2 com outro estado") << "2.102" << "SP - São Paulo" << "";
        QTest::newRow("2 com QX") << "2.102" << "QX - Ardena" << InterestadualSalvar;
        QTest::newRow("6 com EX") << "6.102" << "EX - Exterior" << InterestadualSalvar;
        QTest::newRow("3 com EX") << "3.102" << "EX - Exterior" << "";
        QTest::newRow("7 com QX") << "7.102" << "QX - Ardena" << Exportacao;
        QTest::newRow("4 sem regra") << "4.000" << "" << "";
        QTest::newRow("8 sem regra") << "8.000" << "QX - Ardena" << "";
        QTest::newRow("9 sem regra") << "9.999" << "EX - Exterior" << "";
        QTest::newRow("0 sem regra") << "0.102" << "" << "";
        // Text with no digits has no first digit, so no rule applies.
        QTest::newRow("sem digitos") << "-" << "" << "";
        // A leading hyphen is skipped, so the first digit, 5, decides.
        QTest::newRow("hifen antes: decide o 5") << "-5102" << "SP - São Paulo" << Estado;
    }
    void ufPorCFOPAoSalvar()
    {
        QFETCH(QString, cfop);
        QFETCH(QString, uf);
        QFETCH(QString, mensagem);
        // The UF is passed as the full list text ("QX - Ardena"), not only its code.
        const Resultado r = Validar_CFOP(cfop, uf);
        QCOMPARE(r.ok, mensagem.isEmpty());
        QCOMPARE(r.mensagem(), mensagem);
        // A refusal carries exactly one critical warning.
        if (!r.ok) {
            QCOMPARE(r.avisos.size(), 1);
            QCOMPARE(r.avisos.first().icone, Icone::Critico);
            QCOMPARE(r.avisos.first().titulo, QStringLiteral("Aviso do Sistema"));
        }
    }

    void filtros_data()
    {
        QTest::addColumn<bool>("entrada");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<bool>("passa");
        // The incoming filter takes digits up to four. Digits in "1.102" are counted without the
        // dot, so a fifth digit is refused. A hyphen is never accepted here.
        QTest::newRow("entrada: digito") << true << "11" << int('0') << true;
        QTest::newRow("entrada: hifen") << true << "" << 45 << false;
        QTest::newRow("entrada: letra") << true << "1" << int('a') << false;
        QTest::newRow("entrada: quinto digito") << true << "1102" << int('3') << false;
        QTest::newRow("entrada: quatro digitos formatados") << true << "1.102" << int('3') << false;
        // Backspace passes even when the box already holds four digits.
        QTest::newRow("entrada: backspace com quatro") << true << "1102" << 8 << true;
        QTest::newRow("entrada: hifen com quatro") << true << "1102" << 45 << false;
        // The outgoing filter accepts a hyphen at any point. "-5102" already has four digits, so a
        // fifth is refused, and a dot is refused outright.
        QTest::newRow("saida: hifen") << false << "" << 45 << true;
        QTest::newRow("saida: hifen com quatro") << false << "5102" << 45 << true;
        QTest::newRow("saida: quinto digito") << false << "-5102" << int('1') << false;
        QTest::newRow("saida: ponto") << false << "5" << int('.') << false;
        QTest::newRow("saida: backspace") << false << "5102" << 8 << true;
    }
    void filtros()
    {
        QFETCH(bool, entrada);
        QFETCH(QString, texto);
        QFETCH(int, tecla);
        QFETCH(bool, passa);
        const qint16 r = entrada ? filtroCFOPEntrada(qint16(tecla), texto) : filtroCFOPSaida(qint16(tecla), texto);
        // A filter returns the key itself to let it through and 0 to drop it.
        QCOMPARE(r, passa ? qint16(tecla) : qint16(0));
    }

    void formato_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("formatado");
        QTest::addColumn<qint64>("numero");
        // formatoCFOP keeps only the digits and puts a dot before the last three. numeroCFOP
        // returns their numeric value.
        QTest::newRow("quatro digitos") << "1102" << "1.102" << qint64(1102);
        QTest::newRow("ja formatado") << "5.353" << "5.353" << qint64(5353);
        QTest::newRow("com hifen") << "-5102" << "5.102" << qint64(5102);
        // With three digits, a blank fills the thousands place: "102" becomes " .102".
        QTest::newRow("tres digitos") << "102" << " .102" << qint64(102);
        QTest::newRow("cinco digitos colados") << "12345" << "12.345" << qint64(12345);
        // With no digits, both the form and the number are empty or zero.
        QTest::newRow("sem digitos") << "-" << "" << qint64(0);
    }
    void formato()
    {
        QFETCH(QString, texto);
        QFETCH(QString, formatado);
        QFETCH(qint64, numero);
        QCOMPARE(formatoCFOP(texto), formatado);
        QCOMPARE(numeroCFOP(texto), numero);
    }

    void consultas_data()
    {
        QTest::addColumn<QString>("folha");
        QTest::addColumn<QString>("regime");
        QTest::addColumn<qint64>("codigo");
        QTest::addColumn<bool>("achado");
        // By these rows, the incoming look-up finds 1102 and 3102 but not an outgoing code, the
        // level-2 code 1100, or the transport code 1353.
        QTest::newRow("entrada 1102") << "E" << "1" << qint64(1102) << true;
        QTest::newRow("entrada 3102") << "E" << "1" << qint64(3102) << true;
        QTest::newRow("entrada: codigo de saida") << "E" << "1" << qint64(5102) << false;
        QTest::newRow("entrada: nivel 2") << "E" << "1" << qint64(1100) << false;
        QTest::newRow("entrada: transporte") << "E" << "1" << qint64(1353) << false;
        QTest::newRow("saida 5102") << "S" << "1" << qint64(5102) << true;
        // The outgoing look-up accepts the level-2 code 5100 but not transport or incoming codes.
        // 7102 is found under regime "1" but not under "2".
        QTest::newRow("saida: nivel 2 aceito") << "S" << "1" << qint64(5100) << true;
        QTest::newRow("saida: codigo de entrada") << "S" << "1" << qint64(1102) << false;
        QTest::newRow("saida: transporte") << "S" << "1" << qint64(5353) << false;
        QTest::newRow("saida 7102 regime normal") << "S" << "1" << qint64(7102) << true;
        QTest::newRow("saida 7102 microempresa") << "S" << "2" << qint64(7102) << false;
        QTest::newRow("saida 6102 microempresa") << "S" << "2" << qint64(6102) << true;
        // The transport look-up finds 1353 and 5353 only. The general look-up finds any code in
        // the table, including 1100.
        QTest::newRow("transporte 1353") << "T" << "1" << qint64(1353) << true;
        QTest::newRow("transporte 5353") << "T" << "1" << qint64(5353) << true;
        QTest::newRow("transporte: nao e de transporte") << "T" << "1" << qint64(1102) << false;
        QTest::newRow("qualquer: 1100") << "Q" << "1" << qint64(1100) << true;
        QTest::newRow("qualquer: inexistente") << "Q" << "1" << qint64(9999) << false;
    }
    void consultas()
    {
        QFETCH(QString, folha);
        QFETCH(QString, regime);
        QFETCH(qint64, codigo);
        QFETCH(bool, achado);
        // regimeDe turns the row's regime text into a Regime value for the outgoing look-up.
        QString d;
        if (folha == QLatin1String("E"))
            d = descricaoCFOPEntrada(codigo);
        else if (folha == QLatin1String("S"))
            d = descricaoCFOPSaida(codigo, regimeDe(regime));
        else if (folha == QLatin1String("T"))
            d = descricaoCFOPTransporte(codigo);
        else
            d = descricaoCFOP(codigo);
        // An empty description means the code was not found.
        QCOMPARE(!d.isEmpty(), achado);
        // Every description comes back trimmed.
        QCOMPARE(d, d.trimmed());
        // A look-up never shows a message box, even when the code is missing.
        QVERIFY(amb->mensagens().mostradas().isEmpty());
    }

    void descricaoDoCodigo()
    {
        // This expects the shipped description of 1102 to be present in the fresh database.
        QCOMPARE(descricaoCFOPEntrada(1102), QStringLiteral("Compra para comercialização"));
        // The code is compared by its numeric value: a row stored with a blank still matches.
        teste::executar(QStringLiteral("INSERT INTO PELK_CFOP (CODIGO, DESCRICAO, ITEM, NIVEL) "
                                       "VALUES (' 198', ' Teste com brancos ', 0, '3')"));
        // The stored ' Teste com brancos ' comes back trimmed.
        QCOMPARE(descricaoCFOP(198), QStringLiteral("Teste com brancos"));
        // The test row is removed, so any slot that runs later sees the table as shipped.
        teste::executar(QStringLiteral("DELETE FROM PELK_CFOP WHERE CODIGO = ' 198'"));
    }

    void saidaDaCaixaEntrada_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("novoTexto");
        QTest::addColumn<QString>("uf");
        QTest::addColumn<bool>("comDescricao");
        // An accepted incoming code is rewritten as D.DDD with its description. The UF is preset
        // by the first digit: 1 gives QX, 3 gives EX, and 2 clears the choice.
        QTest::newRow("1102 preenche QX") << "1102" << true << "1.102" << "QX" << true;
        QTest::newRow("2102 deixa sem UF") << "2102" << true << "2.102" << "" << true;
        QTest::newRow("3102 preenche EX") << "3102" << true << "3.102" << "EX" << true;
        // A code that is refused, whether outgoing or level 2, empties the box, clears the UF and
        // leaves no description.
        QTest::newRow("5102 recusado e esvaziado") << "5102" << false << "" << "" << false;
        QTest::newRow("nivel 2 recusado") << "1100" << false << "" << "" << false;
    }
    void saidaDaCaixaEntrada()
    {
        QFETCH(QString, texto);
        QFETCH(bool, ok);
        QFETCH(QString, novoTexto);
        QFETCH(QString, uf);
        QFETCH(bool, comDescricao);
        const ResultadoCFOP r = sairCFOPEntrada(texto);
        QCOMPARE(r.ok, ok);
        // "<sem>" marks a text left untouched, so it stays apart from "", which clears the box.
        QCOMPARE(r.texto.value_or(QStringLiteral("<sem>")), novoTexto);
        QCOMPARE(::uf(r.uf), uf);
        QCOMPARE(!r.descricao.value_or(QString()).isEmpty(), comDescricao);
        // On refusal, the incoming message is critical and focus returns to TxtCFOPEntrada.
        if (!ok) {
            QCOMPARE(r.mensagem(), QStringLiteral("CFOP Inválido para operações de Entrada"));
            QCOMPARE(r.avisos.first().icone, Icone::Critico);
            QCOMPARE(r.foco, QStringLiteral("TxtCFOPEntrada"));
        } else {
            QVERIFY(r.avisos.isEmpty());
            QVERIFY(r.foco.isEmpty());
        }
    }

    // Leaving any of the three boxes empty is accepted and changes nothing. The transport check is
    // the one exception: it returns an empty description, which clears the shown text.
    void caixaVaziaNaoMuda()
    {
        const ResultadoCFOP e = sairCFOPEntrada(QString());
        QVERIFY(e.ok && !e.texto && !e.uf && !e.descricao);
        const ResultadoCFOP s = sairCFOPSaida(QString(), Regime::Normal);
        QVERIFY(s.ok && !s.texto && !s.uf && !s.descricao);
        const ResultadoCFOP t = validarCFOPTransporte(QString());
        QVERIFY(t.ok && !t.texto && !t.uf);
        QCOMPARE(t.descricao, std::optional<QString>(QString()));
    }

    void saidaDaCaixaSaida_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("regime");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("novoTexto");
        QTest::newRow("5102") << "5102" << "1" << true << "5.102";
        QTest::newRow("hifen antes") << "-5102" << "1" << true << "5.102";
        // Unlike the incoming box, a refused outgoing code is still rewritten as D.DDD rather than
        // emptied.
        QTest::newRow("codigo de entrada mantido") << "1102" << "1" << false << "1.102";
        QTest::newRow("7102 normal") << "7102" << "1" << true << "7.102";
        // 7102 is refused under regime "2" and accepted under "1", as in the look-up rows.
        QTest::newRow("7102 microempresa") << "7102" << "2" << false << "7.102";
    }
    void saidaDaCaixaSaida()
    {
        QFETCH(QString, texto);
        QFETCH(QString, regime);
        QFETCH(bool, ok);
        QFETCH(QString, novoTexto);
        const ResultadoCFOP r = sairCFOPSaida(texto, regimeDe(regime));
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.texto.value_or(QStringLiteral("<sem>")), novoTexto);
        // The outgoing sheet presets no UF: the rewrite only clears the choice.
        QCOMPARE(::uf(r.uf), QString());
        QCOMPARE(r.mensagem(), ok ? QString() : QStringLiteral("CFOP Inválido para operações de Saídas"));
        QCOMPARE(r.foco, ok ? QString() : QStringLiteral("TxtCFOPSaida"));
    }

    void validacaoTransporte_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("novoTexto");
        QTest::addColumn<QString>("uf");
        // The transport check presets the UF by first digit: 1 and 5 give QX, 2 clears it, and 3
        // and 7 give EX.
        QTest::newRow("1353 QX") << "1353" << true << "1.353" << "QX";
        QTest::newRow("5353 QX") << "5353" << true << "5.353" << "QX";
        QTest::newRow("2353 sem UF") << "2353" << true << "2.353" << "";
        QTest::newRow("3353 EX") << "3353" << true << "3.353" << "EX";
        // Refused, and still rewritten with its UF preset.
        QTest::newRow("7102 nao e de transporte") << "7102" << false << "7.102" << "EX";
        QTest::newRow("1102 nao e de transporte") << "1102" << false << "1.102" << "QX";
    }
    void validacaoTransporte()
    {
        QFETCH(QString, texto);
        QFETCH(bool, ok);
        QFETCH(QString, novoTexto);
        QFETCH(QString, uf);
        const ResultadoCFOP r = validarCFOPTransporte(texto);
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.texto.value_or(QStringLiteral("<sem>")), novoTexto);
        QCOMPARE(::uf(r.uf), uf);
        QCOMPARE(r.mensagem(), ok ? QString() : QStringLiteral("CFOP Inválido para Operações de Transporte"));
        // The description is present but empty only on refusal. An accepted code has a non-empty
        // description or leaves it as it was.
        QCOMPARE(r.descricao.value_or(QStringLiteral("<sem>")).isEmpty(), !ok);
    }

    void saidaDaCaixaUF_data()
    {
        QTest::addColumn<bool>("entrada");
        QTest::addColumn<QString>("cfop");
        QTest::addColumn<QString>("ufTexto");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QString>("foco");
        // When leaving the UF box, a wrong UF is replaced by the required one (QX for 1 and 5, EX
        // for 3 and 7), or cleared for interstate codes. Focus then returns to the UF box of the
        // sheet.
        QTest::newRow("entrada 1 com QX") << true << "1.102" << "QX - Ardena" << "" << "<sem>" << "";
        QTest::newRow("entrada 1 com SP") << true << "1.102" << "SP - São Paulo" << EntradasEstado << "QX" << "cmbUFRem";
        QTest::newRow("entrada 1 sem UF") << true << "1.102" << "" << EntradasEstado << "QX" << "cmbUFRem";
        QTest::newRow("entrada 2 sem UF") << true << "2.102" << "" << "" << "<sem>" << "";
        QTest::newRow("entrada 2 com QX") << true << "2.102" << "QX - Ardena" << Interestadual << "" << "cmbUFRem";
        // Here EX passes for a 2 code, while Validar_CFOP refuses it at save time.
        QTest::newRow("entrada 2 com EX passa") << true << "2.102" << "EX - Exterior" << "" << "<sem>" << "";
        QTest::newRow("entrada 3 com SP") << true << "3.102" << "SP - São Paulo" << Exportacao << "EX" << "cmbUFRem";
        // An empty CFOP, or one from the other sheet, gives SemCFOP. The UF is cleared and focus
        // goes to that sheet's CFOP box.
        QTest::newRow("entrada sem CFOP") << true << "" << "QX - Ardena" << SemCFOP << "" << "TxtCFOPEntrada";
        QTest::newRow("entrada com CFOP de saida") << true << "5.102" << "QX - Ardena" << SemCFOP << "" << "TxtCFOPEntrada";
        QTest::newRow("saida 5 com SP") << false << "5.102" << "SP - São Paulo" << SaidasEstado << "QX" << "CmbSUFDest";
        QTest::newRow("saida 6 com EX passa") << false << "6.102" << "EX - Exterior" << "" << "<sem>" << "";
        QTest::newRow("saida 6 com QX") << false << "6.102" << "QX - Ardena" << Interestadual << "" << "CmbSUFDest";
        QTest::newRow("saida 7 com QX") << false << "7.102" << "QX - Ardena" << Exportacao << "EX" << "CmbSUFDest";
        QTest::newRow("saida com CFOP de entrada") << false << "1.102" << "QX - Ardena" << SemCFOP << "" << "TxtCFOPSaida";
    }
    void saidaDaCaixaUF()
    {
        QFETCH(bool, entrada);
        QFETCH(QString, cfop);
        QFETCH(QString, ufTexto);
        QFETCH(QString, mensagem);
        QFETCH(QString, uf);
        QFETCH(QString, foco);
        const ResultadoCFOP r = sairUFNota(entrada ? FolhaNota::Entrada : FolhaNota::Saida, cfop, ufTexto);
        QCOMPARE(r.ok, mensagem.isEmpty());
        QCOMPARE(r.mensagem(), mensagem);
        QCOMPARE(::uf(r.uf), uf);
        QCOMPARE(r.foco, foco);
    }

    void saidaDaCaixaUFTransporte_data()
    {
        QTest::addColumn<QString>("cfop");
        QTest::addColumn<QString>("ufTexto");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QString>("foco");
        // In the transport UF box, a 5 code with SP gets EntradasEstado and QX is preset. Focus
        // goes to CmbUFTransp.
        QTest::newRow("5 com SP") << "5.353" << "SP - São Paulo" << QStringList{EntradasEstado} << "QX" << "CmbUFTransp";
        QTest::newRow("1 com QX") << "1.353" << "QX - Ardena" << QStringList{} << "<sem>" << "";
        QTest::newRow("6 com QX") << "6.353" << "QX - Ardena" << QStringList{Interestadual} << "" << "CmbUFTransp";
        QTest::newRow("6 com EX passa") << "6.353" << "EX - Exterior" << QStringList{} << "<sem>" << "";
        QTest::newRow("7 sem UF") << "7.358" << "" << QStringList{Exportacao} << "EX" << "CmbUFTransp";
        // A first digit of 9 has no rule, so nothing changes.
        QTest::newRow("outro digito") << "9.999" << "" << QStringList{} << "<sem>" << "";
        // An empty CFOP yields two warnings in this order, and focus goes to TxtCFOPNF.
        QTest::newRow("sem CFOP: duas mensagens")
            << "" << "QX - Ardena"
            << QStringList{QStringLiteral("Informe o Código Fiscal de Operação"),
                           QStringLiteral("Informe o Codigo Fiscal de Apuração")}
            << "" << "TxtCFOPNF";
    }
    void saidaDaCaixaUFTransporte()
    {
        QFETCH(QString, cfop);
        QFETCH(QString, ufTexto);
        QFETCH(QStringList, mensagens);
        QFETCH(QString, uf);
        QFETCH(QString, foco);
        const ResultadoCFOP r = sairUFTransporte(cfop, ufTexto);
        QStringList textos;
        // All warning texts are gathered in order, so both their count and their sequence are
        // compared.
        for (const Aviso &a : r.avisos)
            textos << a.texto;
        QCOMPARE(textos, mensagens);
        QCOMPARE(r.ok, mensagens.isEmpty());
        QCOMPARE(::uf(r.uf), uf);
        QCOMPARE(r.foco, foco);
    }

    void operacao_data()
    {
        QTest::addColumn<QString>("cfop");
        QTest::addColumn<int>("operacao");   // 0: options unchanged
        // Rows with three characters or none return no operation, so the options stay unchanged.
        QTest::newRow("tres caracteres") << "135" << 0;
        // A first digit of 0 to 3 returns 1 (incoming), and 4 or more returns 2 (outgoing). A
        // leading hyphen is skipped.
        QTest::newRow("entrada") << "1353" << 1;
        QTest::newRow("zero e entrada") << "0353" << 1;
        QTest::newRow("tres e entrada") << "3.353" << 1;
        QTest::newRow("quatro e saida") << "4000" << 2;
        QTest::newRow("saida") << "5.353" << 2;
        QTest::newRow("hifen antes") << "-5353" << 2;
        QTest::newRow("vazio") << "" << 0;
    }
    void operacao()
    {
        QFETCH(QString, cfop);
        QFETCH(int, operacao);
        QCOMPARE(operacaoPorCFOP(cfop).value_or(0), operacao);
    }

    void escolhaDaUFPeloCodigo()
    {
        const QStringList lista = {QStringLiteral("AC - Acre"), QStringLiteral("EX - Exterior"),
                                   QStringLiteral("QX - Ardena"), QStringLiteral("QX - repetida")};
        // indiceUF matches on the code part and returns the first match, so the repeated QX gives
        // index 2, not 3. A code that is absent or empty gives -1.
        QCOMPARE(indiceUF(lista, QStringLiteral("QX")), 2);
        QCOMPARE(indiceUF(lista, QStringLiteral("EX")), 1);
        QCOMPARE(indiceUF(lista, QStringLiteral("SP")), -1);
        QCOMPARE(indiceUF(lista, QString()), -1);
        // codigoUF takes the code in front of " - ". Empty text gives empty text.
        QCOMPARE(codigoUF(QStringLiteral("QX - Ardena")), QStringLiteral("QX"));
        QCOMPARE(codigoUF(QString()), QString());
    }

    void avisosNaCaixaDeMensagem()
    {
        // The recorder is cleared first, since earlier slots may already have recorded messages.
        amb->mensagens().limpar();
        // mostrar shows each warning as its own box, so the two empty-CFOP warnings give two
        // recorded messages.
        sairUFTransporte(QString(), QString()).mostrar();
        const auto &m = amb->mensagens().mostradas();
        QCOMPARE(m.size(), 2);
        for (const Mensagem &x : m) {
            QCOMPARE(x.titulo, QStringLiteral("Aviso do Sistema"));
            QCOMPARE(x.icone, Icone::Critico);
            QCOMPARE(x.botoes, Botoes::Ok);
        }
        // The operation warning is shown before the apportionment one.
        QCOMPARE(m.at(0).texto, QStringLiteral("Informe o Código Fiscal de Operação"));
    }
};

PELK_TESTE_SEM_JANELAS(TstRegrasCFOP)
#include "tst_regras_cfop.moc"
