// The taxpayer data rules on their own: key filter, IE check digit, CNPJ/CPF check and
// mask, phone and e-mail checks, CNAE format, the save check's order, incentive codes.
#include "ProgramaTestes.h"
#include "RegrasContribuinte.h"

#include <QtTest>

using namespace pelk::regras;

// Registering Caixa as a metatype lets it be a QTest data column and a QFETCH type.
Q_DECLARE_METATYPE(pelk::regras::Caixa)

namespace {

// A complete record that ValidaDados accepts, as the "tudo certo" row shows; each row changes one
// field of it.
DadosContribuinte valido()
{
    return {QStringLiteral("19.000.000-7"), QStringLiteral("11.222.333/0001-81"), QStringLiteral("ACME LTDA"),
            QStringLiteral("85"), QStringLiteral("32221100"), QStringLiteral("fiscal@acme.com.br")};
}

}  // namespace

class TstRegras : public QObject {
    Q_OBJECT

private slots:
    void ieDigitoVerificador_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valida");
        // Nine digits with a right check digit pass, alone, with a hyphen before the last digit or
        // fully masked; eight or ten digits, a trailing hyphen and empty text fail.
        QTest::newRow("nove dígitos") << "190000007" << true;
        QTest::newRow("dígito errado") << "190000006" << false;
        QTest::newRow("hífen antes do dígito") << "19000000-7" << true;
        QTest::newRow("mascarada") << "19.000.000-7" << true;
        QTest::newRow("termina em hífen") << "190000007-" << false;
        QTest::newRow("resto 1 dá zero") << "190000040" << true;
        QTest::newRow("oito dígitos") << "19000000" << false;
        QTest::newRow("dez dígitos") << "1900000070" << false;
        // The check digit alone does not look at the state prefix; ValidaDados refuses this same
        // IE as out of the state.
        QTest::newRow("fora do estado, dígito certo") << "200000004" << true;
        QTest::newRow("vazia") << "" << false;
    }
    void ieDigitoVerificador()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valida);
        QCOMPARE(ieValida(texto), valida);
    }

    void filtroDeTeclas_data()
    {
        QTest::addColumn<Caixa>("caixa");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("tecla");
        // filtrarTecla returns a null QChar for a discarded key, which the test turns into an
        // empty string.
        QTest::addColumn<QString>("fica");   // "" = descartada
        // Backspace, character 8, passes even when the box is full.
        const QString bs(QChar(8));
        QTest::newRow("IE: nono dígito") << Caixa::Insc << "19000000" << "7" << "7";
        // The limit of nine digits counts only digits, so a masked IE with nine digits also
        // refuses a tenth.
        QTest::newRow("IE: décimo dígito") << Caixa::Insc << "190000007" << "1" << "";
        QTest::newRow("IE: décimo dígito, já mascarada") << Caixa::Insc << "19.000.000-7" << "1" << "";
        QTest::newRow("IE: hífen com nove dígitos") << Caixa::Insc << "190000007" << "-" << "-";
        QTest::newRow("IE: Backspace com nove dígitos") << Caixa::Insc << "190000007" << bs << bs;
        QTest::newRow("IE: letra") << Caixa::Insc << "" << "a" << "";
        QTest::newRow("IE: ponto") << Caixa::Insc << "19" << "." << "";
        QTest::newRow("CNPJ: 14º dígito") << Caixa::CNPJ << "1122233300018" << "1" << "1";
        QTest::newRow("CNPJ: 15º dígito") << Caixa::CNPJ << "11222333000181" << "1" << "";
        // A hyphen passes for IE, CNPJ and CNAE even at the digit limit, but not for the DDD.
        QTest::newRow("CNPJ: hífen") << Caixa::CNPJ << "11222333000181" << "-" << "-";
        QTest::newRow("CNAE: hífen") << Caixa::CNAE << "47" << "-" << "-";
        QTest::newRow("CNAE: letra") << Caixa::CNAE << "47" << "x" << "";
        QTest::newRow("DDD: hífen") << Caixa::DDDFone << "8" << "-" << "";
        QTest::newRow("DDD fax: dígito") << Caixa::DDDFax << "8" << "5" << "5";
        QTest::newRow("fone: Backspace") << Caixa::NumFone << "3222" << bs << bs;
        QTest::newRow("fax: letra") << Caixa::NumFax << "3222" << "a" << "";
        // The name box upper-cases letters, accented ones too, and lets symbols through; the
        // e-mail box lower-cases.
        QTest::newRow("nome: minúscula") << Caixa::Nome << "" << "a" << "A";
        QTest::newRow("nome: acentuada") << Caixa::Nome << "" << "ç" << "Ç";
        QTest::newRow("nome: sinal") << Caixa::Nome << "" << "&" << "&";
        QTest::newRow("e-mail: maiúscula") << Caixa::Email << "" << "F" << "f";
    }
    void filtroDeTeclas()
    {
        QFETCH(Caixa, caixa);
        QFETCH(QString, antes);
        QFETCH(QString, tecla);
        QFETCH(QString, fica);
        // Only the first character of the row's key is filtered.
        const QChar r = filtrarTecla(caixa, antes, tecla.at(0));
        QCOMPARE(r.isNull() ? QString() : QString(r), fica);
    }

    void ganharFoco()
    {
        // On focus the mask is removed from IE, CNPJ and CNAE so the user edits bare digits; a
        // name keeps its hyphen.
        QCOMPARE(aoReceberFoco(Caixa::Insc, QStringLiteral("19.000.000-7")), QStringLiteral("190000007"));
        QCOMPARE(aoReceberFoco(Caixa::CNPJ, QStringLiteral("11.222.333/0001-81")), QStringLiteral("11222333000181"));
        QCOMPARE(aoReceberFoco(Caixa::CNAE, QStringLiteral("47-11")), QStringLiteral("4711"));
        QCOMPARE(aoReceberFoco(Caixa::Nome, QStringLiteral("A-B")), QStringLiteral("A-B"));
    }

    void cnpjCpf_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("mostra");
        // Eleven digits are masked as CPF, fourteen as CNPJ; a wrong check digit is still masked
        // but reported invalid.
        QTest::newRow("CPF") << "11144477735" << true << "111.444.777-35";
        QTest::newRow("CPF já mascarado") << "111.444.777-35" << true << "111.444.777-35";
        QTest::newRow("CPF dígito errado") << "11144477734" << false << "111.444.777-34";
        QTest::newRow("CNPJ") << "11222333000181" << true << "11.222.333/0001-81";
        QTest::newRow("CNPJ dígito errado") << "11222333000182" << false << "11.222.333/0001-82";
        // Twelve digits are refused and left unmasked.
        QTest::newRow("12 dígitos") << "112223330001" << false << "112223330001";
        // Thirteen digits are padded with a leading zero to fourteen and masked, but refused.
        QTest::newRow("13 dígitos: zero à esquerda") << "1222333000181" << false << "01.222.333/0001-81";
        QTest::newRow("9 dígitos: padrão de IE") << "190000007" << false << "19.000.000-7";
        // Eight digits get the IE check digit added and are shown masked as an IE, still refused.
        QTest::newRow("8 dígitos: IE com dígito") << "19000000" << false << "19.000.000-7";
    }
    void cnpjCpf()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(QString, mostra);
        const ResultadoCnpj r = VerificaTxtCNPJ(texto);
        QCOMPARE(r.valido, valido);
        QCOMPARE(r.texto, mostra);
    }

    void ddd_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceito");
        // DDDs below 11 and one-character texts are refused; a leading zero, as in 011, is
        // accepted.
        QTest::newRow("10") << "10" << false;
        QTest::newRow("1") << "1" << false;
        QTest::newRow("vazio") << "" << false;
        QTest::newRow("11") << "11" << true;
        QTest::newRow("011") << "011" << true;
        QTest::newRow("85") << "85" << true;
    }
    void ddd()
    {
        QFETCH(QString, texto);
        QFETCH(bool, aceito);
        QCOMPARE(ValidarDDD(texto), aceito);
    }

    void telefone_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aoSair");
        QTest::addColumn<bool>("aoGravar");
        // The two limits differ: leaving the box refuses everything below 21000000, while saving
        // accepts down to 19999999 and refuses 19999998; seven digits and empty text fail both.
        QTest::newRow("21.000.000") << "21000000" << true << true;
        QTest::newRow("20.999.999") << "20999999" << false << true;
        QTest::newRow("20.000.000") << "20000000" << false << true;
        QTest::newRow("19.999.999") << "19999999" << false << true;
        QTest::newRow("19.999.998") << "19999998" << false << false;
        QTest::newRow("sete dígitos") << "3222110" << false << false;
        QTest::newRow("vazio") << "" << false << false;
    }
    void telefone()
    {
        QFETCH(QString, texto);
        QFETCH(bool, aoSair);
        QFETCH(bool, aoGravar);
        QCOMPARE(ValidarFone(texto, FoneMinimoAoSair), aoSair);
        QCOMPARE(ValidarFone(texto, FoneMinimoAoGravar), aoGravar);
    }

    void email_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        // The text is trimmed first; exactly one "@" is required, even alone.
        QTest::newRow("simples") << "a@b" << true;
        QTest::newRow("brancos nas pontas") << "  a@b  " << true;
        QTest::newRow("arroba sozinha") << "@" << true;
        QTest::newRow("duas arrobas") << "a@@b" << false;
        QTest::newRow("sem arroba") << "ab.com" << false;
        // Inner blanks, commas, apostrophes, quotes, "!" and "?" make the address invalid.
        QTest::newRow("branco interno") << "a b@c" << false;
        QTest::newRow("vírgula") << "a,b@c" << false;
        QTest::newRow("apóstrofo") << "a'b@c" << false;
        QTest::newRow("aspas") << "a\"b@c" << false;
        QTest::newRow("exclamação") << "a@b!" << false;
        QTest::newRow("interrogação") << "a?@b" << false;
    }
    void email()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QCOMPARE(ValidaEmail(texto), valido);
    }

    void cnae_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("fica");
        // Four digits are padded on the left with zeros to seven; text with a hyphen, empty text
        // and seven digits stay as they are.
        QTest::newRow("quatro dígitos") << "4711" << "0004711";
        QTest::newRow("sete dígitos") << "4711302" << "4711302";
        QTest::newRow("vazio") << "" << "";
        QTest::newRow("com hífen") << "47-11" << "47-11";
        QTest::newRow("zeros à esquerda") << "0004711" << "0004711";
    }
    void cnae()
    {
        QFETCH(QString, texto);
        QFETCH(QString, fica);
        QCOMPARE(formatarCNAE(texto), fica);
    }

    void checagemAntesDeGravar_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");   // "" = aceita
        QTest::addColumn<Caixa>("caixa");
        QTest::addColumn<QString>("titulo");
        // Every refusal is titled TituloAviso except the invalid e-mail, which uses
        // TituloErroEmail.
        const QString aviso = TituloAviso;
        // An empty field name changes nothing, so the base record must pass.
        QTest::newRow("tudo certo") << "" << "" << "" << Caixa::Insc << "";
        QTest::newRow("IE em branco") << "insc" << "  " << MsgInformeIE << Caixa::Insc << aviso;
        QTest::newRow("IE fora do estado") << "insc" << "200000004" << MsgIEForaDoEstado << Caixa::Insc << aviso;
        QTest::newRow("IE dígito errado") << "insc" << "190000006" << MsgIEInvalida << Caixa::Insc << aviso;
        QTest::newRow("CNPJ em branco") << "cnpj" << "" << MsgInformeCnpj << Caixa::CNPJ << aviso;
        QTest::newRow("CNPJ inválido") << "cnpj" << "11144477734" << MsgCnpjInvalido << Caixa::CNPJ << aviso;
        QTest::newRow("nome em branco") << "nome" << " " << MsgInformeNome << Caixa::Nome << aviso;
        QTest::newRow("DDD em branco") << "ddd" << "" << MsgInformeDDD << Caixa::DDDFone << aviso;
        QTest::newRow("DDD de um caractere") << "ddd" << "8" << MsgDDDInvalido << Caixa::DDDFone << aviso;
        QTest::newRow("DDD abaixo de 11") << "ddd" << "10" << MsgDDDInvalido << Caixa::DDDFone << aviso;
        QTest::newRow("fone em branco") << "fone" << "" << MsgInformeFone << Caixa::NumFone << aviso;
        QTest::newRow("fone curto") << "fone" << "3222110" << MsgFoneInvalido << Caixa::NumFone << aviso;
        QTest::newRow("fone abaixo do limite") << "fone" << "19999998" << MsgFoneInvalido << Caixa::NumFone << aviso;
        // A phone at the save limit passes even though leaving the box would refuse it.
        QTest::newRow("fone no limite") << "fone" << "19999999" << "" << Caixa::Insc << "";
        QTest::newRow("e-mail em branco") << "email" << "" << MsgInformeEmail << Caixa::Email << aviso;
        QTest::newRow("e-mail inválido") << "email" << "a@@b" << MsgEmailInvalido << Caixa::Email
                                         << TituloErroEmail;
    }
    void checagemAntesDeGravar()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        QFETCH(Caixa, caixa);
        QFETCH(QString, titulo);
        // Each row starts from the valid record and replaces only the field it names.
        DadosContribuinte d = valido();
        if (campo == QLatin1String("insc")) d.insc = valor;
        if (campo == QLatin1String("cnpj")) d.cnpj = valor;
        if (campo == QLatin1String("nome")) d.nome = valor;
        if (campo == QLatin1String("ddd")) d.dddFone = valor;
        if (campo == QLatin1String("fone")) d.numFone = valor;
        if (campo == QLatin1String("email")) d.email = valor;
        // ValidaDados returns no Falha when the record is accepted; otherwise it gives the
        // message, the box it points to and the title.
        const std::optional<Falha> f = ValidaDados(d);
        if (mensagem.isEmpty()) {
            QVERIFY2(!f, f ? qPrintable(f->mensagem) : "");
            return;
        }
        QVERIFY(f);
        QCOMPARE(f->mensagem, mensagem);
        QCOMPARE(f->caixa, caixa);
        QCOMPARE(f->titulo, titulo);
    }

    void checagemParaNaPrimeiraFalhaEMascaraCnpj()
    {
        // Several faults: the first in the form's order is the one reported.
        DadosContribuinte d = valido();
        d.nome.clear();
        d.email.clear();
        // A valid CPF without mask, together with an empty name and e-mail.
        d.cnpj = QStringLiteral("11144477735");
        const std::optional<Falha> f = ValidaDados(d);
        QVERIFY(f);
        // The name is reported, not the e-mail, so the name check comes before the e-mail check.
        QCOMPARE(f->caixa, Caixa::Nome);
        // The CNPJ/CPF step ran and left the box masked.
        QCOMPARE(d.cnpj, QStringLiteral("111.444.777-35"));
        // A refusal before that step leaves the box alone.
        DadosContribuinte e = valido();
        e.insc.clear();
        e.cnpj = QStringLiteral("11144477735");
        // An empty IE is refused before the CNPJ/CPF step, so the unmasked text survives.
        QVERIFY(ValidaDados(e));
        QCOMPARE(e.cnpj, QStringLiteral("11144477735"));
    }

    void incentivo()
    {
        // Without incentive the code is 2 whatever the option; with incentive the code equals the
        // option, as 1, 3 and 4 show.
        QCOMPARE(codigoIncentivo(false, 3), qint16(2));
        QCOMPARE(codigoIncentivo(true, 1), qint16(1));
        QCOMPARE(codigoIncentivo(true, 3), qint16(3));
        QCOMPARE(codigoIncentivo(true, 4), qint16(4));
        // opcaoDoIncentivo maps codes 1 and 4 back to their options, and 2 and 0 to option 0.
        QCOMPARE(opcaoDoIncentivo(1), 1);
        QCOMPARE(opcaoDoIncentivo(4), 4);
        QCOMPARE(opcaoDoIncentivo(2), 0);
        QCOMPARE(opcaoDoIncentivo(0), 0);
    }

    void regime_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("texto");
        // Types 1 to 5 name a regime; 0, 6 and empty text give an empty text.
        QTest::newRow("1") << "1" << "Regime Normal";
        QTest::newRow("2") << "2" << "Regime Microempresa";
        QTest::newRow("3") << "3" << "Regime Atacadista";
        QTest::newRow("4") << "4" << "Regime Construtora";
        QTest::newRow("5") << "5" << "Simples Nacional";
        QTest::newRow("0 (cadastro)") << "0" << "";
        QTest::newRow("6 (importação)") << "6" << "";
        QTest::newRow("nulo") << "" << "";
    }
    void regime()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, texto);
        QCOMPARE(textoRegime(tipo), texto);
    }
};

PELK_TESTE(TstRegras)
#include "tst_regras.moc"
