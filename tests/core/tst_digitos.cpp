// Check digits of IE, CNPJ and CPF, and their display masks.
#include "ProgramaTestes.h"
#include "ModPelk.h"

#include <QTest>

using namespace ModPelk;

// These are data-driven tests of ModPelk's check-digit and mask functions, and they use no
// database environment.
class TstDigitos : public QObject {
    Q_OBJECT

private slots:
    void genDV_data();
    void genDV();
    void inscricaoEstadual_data();
    void inscricaoEstadual();
    void calcula_Mod_11_data();
    void calcula_Mod_11();
    void verifica_CGC_CPF_data();
    void verifica_CGC_CPF();
    void mascara_Tudo_data();
    void mascara_Tudo();
};

void TstDigitos::genDV_data()
{
    QTest::addColumn<QString>("digitos");
    QTest::addColumn<int>("pesoMaximo");
    QTest::addColumn<int>("esperado");

    // Weights run from 2 at the rightmost digit up to pesoMaximo: 8×2+7×3+6×4+5×5+4×6+3×7+2×8+1×9
    // = 156. 156 mod 11 = 2, and the digit is 11 − 2 = 9.
    QTest::newRow("soma 156, resto 2") << "12345678" << 9 << 9;
    // 6×2 = 12 leaves remainder 1. Remainders 0 and 1 both give 0, instead of 11 or 10.
    QTest::newRow("resto 1 da zero") << "6" << 9 << 0;
    QTest::newRow("resto 0 da zero") << "00000000" << 9 << 0;
    // Leading zeros add nothing to the sum, so padded text gives the same digit.
    QTest::newRow("zeros a esquerda nao pesam") << "0012345678" << 9 << 9;
    QTest::newRow("mais de doze digitos") << "000000012345678" << 9 << 9;
    // Surrounding blanks are ignored, and empty text gives 0.
    QTest::newRow("brancos em volta") << " 12345678 " << 9 << 9;
    QTest::newRow("texto vazio") << "" << 9 << 0;
    // After 7 the weights restart at 2, so the two leftmost digits get 2 and 3. The sum is 138,
    // remainder 6, digit 5.
    QTest::newRow("pesos recomecam apos o maximo 7") << "12345678" << 7 << 5;
    // With maximum 2 every weight is 2: 2×36 = 72, remainder 6, digit 5.
    QTest::newRow("peso maximo 2, todos os pesos 2") << "12345678" << 2 << 5;
    // The two CNPJ check digits: twelve digits (5,4,3,2,9…2) and thirteen (6,5,4,3,2,9…2).
    QTest::newRow("cnpj primeiro digito") << "112223330001" << 9 << 8;
    // 112223330001 sums to 102, remainder 3, giving 8. That 8 is appended here to compute the
    // second digit, 1.
    QTest::newRow("cnpj segundo digito") << "1122233300018" << 9 << 1;
    QTest::newRow("cnpj com zero a esquerda, primeiro") << "045975850001" << 9 << 2;
    QTest::newRow("cnpj com zero a esquerda, segundo") << "0459758500012" << 9 << 0;
}

void TstDigitos::genDV()
{
    QFETCH(QString, digitos);
    QFETCH(int, pesoMaximo);
    QFETCH(int, esperado);
    QCOMPARE(ModPelk::GenDV(digitos, pesoMaximo), esperado);
}

void TstDigitos::inscricaoEstadual_data()
{
    QTest::addColumn<QString>("ie");
    QTest::addColumn<bool>("valida");

    // The first eight digits of 190000007 sum to 1×9 + 9×8 = 81, remainder 4, so the check digit
    // is 7.
    QTest::newRow("190000007") << "190000007" << true;
    QTest::newRow("191234567") << "191234567" << true;
    QTest::newRow("196543215") << "196543215" << true;
    QTest::newRow("199999996") << "199999996" << true;
    QTest::newRow("190000104") << "190000104" << true;
    // 19000009 sums to 99, remainder 0, and 19000004 sums to 89, remainder 1; both give check
    // digit 0.
    QTest::newRow("resto 0") << "190000090" << true;
    QTest::newRow("resto 1") << "190000040" << true;
    QTest::newRow("digito trocado") << "190000008" << false;
    QTest::newRow("digito trocado, resto 1") << "190000041" << false;
    QTest::newRow("base alterada") << "191234557" << false;
}

// A taxpayer's IE: nine digits, the ninth being the check digit of the first eight.
void TstDigitos::inscricaoEstadual()
{
    QFETCH(QString, ie);
    QFETCH(bool, valida);
    // toInt on the ninth character compares it with GenDV's result, and a non-digit there reads as
    // 0.
    QCOMPARE(ModPelk::GenDV(ie.left(8), 9) == ie.mid(8, 1).toInt(), valida);
}

void TstDigitos::calcula_Mod_11_data()
{
    QTest::addColumn<QString>("digitos");
    QTest::addColumn<double>("posicao");
    QTest::addColumn<double>("maximo");
    QTest::addColumn<bool>("esperado");

    // Position 10 with maximum 10 checks the tenth character against the first nine digits
    // weighted 10 down to 2. 111444777 sums to 162, remainder 8, digit 3.
    QTest::newRow("cpf valido, primeiro digito") << "11144477735" << 10.0 << 10.0 << true;
    // For the eleventh character, the first ten digits weighted 11 down to 2 sum to 204, remainder
    // 6, digit 5.
    QTest::newRow("cpf valido, segundo digito") << "11144477735" << 11.0 << 11.0 << true;
    QTest::newRow("decimo digito errado") << "11144477745" << 10.0 << 10.0 << false;
    // Each call checks one digit, so a wrong eleventh digit still passes at position 10.
    QTest::newRow("so o segundo errado: primeiro confere") << "11144477736" << 10.0 << 10.0 << true;
    QTest::newRow("so o segundo errado: segundo falha") << "11144477736" << 11.0 << 11.0 << false;
    // 100000001 sums to 10 + 2 = 12, remainder 1, so the tenth digit must be 0.
    QTest::newRow("resto 1 com digito 0") << "10000000108" << 10.0 << 10.0 << true;
    QTest::newRow("resto 1 com digito diferente de 0") << "10000000614" << 10.0 << 10.0 << false;
    // With maximum 10, the weight after 10 restarts at 2. The first ten digits of 62585178128 then
    // sum to 256, remainder 3, digit 8. With maximum 11 the leading 6 weighs 11, the sum is 310,
    // remainder 2, digit 9, and the check fails.
    QTest::newRow("multiplicador recomeca em 2") << "62585178128" << 11.0 << 10.0 << true;
    QTest::newRow("sem recomeco o mesmo texto falha") << "62585178128" << 11.0 << 11.0 << false;
}

void TstDigitos::calcula_Mod_11()
{
    QFETCH(QString, digitos);
    QFETCH(double, posicao);
    QFETCH(double, maximo);
    QFETCH(bool, esperado);
    QCOMPARE(ModPelk::Calcula_Mod_11(digitos, posicao, maximo), esperado);
}

void TstDigitos::verifica_CGC_CPF_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<bool>("esperado");

    // Eleven characters are checked as a CPF and fourteen as a CNPJ, both check digits each time.
    QTest::newRow("cpf 111.444.777-35") << "11144477735" << true;
    QTest::newRow("cpf 529.982.247-25") << "52998224725" << true;
    QTest::newRow("cpf com primeiro resto 1") << "10000000108" << true;
    QTest::newRow("cpf com primeiro resto 0") << "10000000604" << true;
    // All-zero numbers pass, since every sum is 0 and remainder 0 gives digit 0.
    QTest::newRow("cpf de onze zeros") << "00000000000" << true;
    QTest::newRow("cpf, segundo digito errado") << "11144477734" << false;
    QTest::newRow("cpf, primeiro digito errado") << "11144477725" << false;
    QTest::newRow("cpf com primeiro resto 1, segundo errado") << "10000000109" << false;
    QTest::newRow("cpf, digitos trocados") << "52998224752" << false;

    QTest::newRow("cnpj 11.222.333/0001-81") << "11222333000181" << true;
    QTest::newRow("cnpj 04.597.585/0001-20") << "04597585000120" << true;
    QTest::newRow("cnpj 19.131.000/0001-59") << "19131000000159" << true;
    QTest::newRow("cnpj com digitos 00") << "10000000000900" << true;
    QTest::newRow("cnpj de catorze zeros") << "00000000000000" << true;
    QTest::newRow("cnpj, segundo digito errado") << "11222333000182" << false;
    QTest::newRow("cnpj, primeiro digito errado") << "11222333000191" << false;
    QTest::newRow("cnpj, digitos trocados") << "11222333000118" << false;
    QTest::newRow("cnpj, base alterada") << "11222333000281" << false;
    // A non-digit among the fourteen characters fails the check.
    QTest::newRow("cnpj, digito nao numerico") << "112223330001X1" << false;
    // Fifteen characters are judged by their first fourteen, and the extra one is ignored.
    QTest::newRow("quinze caracteres julgados pelos catorze primeiros") << "112223330001819" << true;
    QTest::newRow("quinze caracteres, catorze primeiros errados") << "112223330001829" << false;
}

void TstDigitos::verifica_CGC_CPF()
{
    QFETCH(QString, numero);
    QFETCH(bool, esperado);
    QCOMPARE(ModPelk::Verifica_CGC_CPF(numero), esperado);
}

void TstDigitos::mascara_Tudo_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("vazio") << "" << "";
    QTest::newRow("so brancos") << "   " << "";
    // Eight digits are taken as an IE without its check digit, which is computed and appended:
    // 19000000 sums to 81, remainder 4, giving 7.
    QTest::newRow("ie de oito digitos ganha o digito") << "12345678" << "12.345.678-9";
    QTest::newRow("ie de oito digitos, digito 7") << "19000000" << "19.000.000-7";
    QTest::newRow("ie de nove digitos") << "123456789" << "12.345.678-9";
    QTest::newRow("cpf") << "11144477735" << "111.444.777-35";
    QTest::newRow("cnpj") << "11222333000181" << "11.222.333/0001-81";
    QTest::newRow("cnpj de zeros") << "00000000000000" << "00.000.000/0000-00";
    // Thirteen digits are padded with a leading zero to a fourteen-digit CNPJ.
    QTest::newRow("cnpj de treze digitos ganha o zero") << "1234567000195" << "01.234.567/0001-95";
    // Lengths with no mask, such as ten, twelve or five digits, come back unchanged. Ten digits
    // behind a blank give an empty string, as text of only blanks does.
    QTest::newRow("dez digitos ficam") << "1234567890" << "1234567890";
    QTest::newRow("dez digitos com branco a esquerda") << " 1234567890" << "";
    QTest::newRow("doze digitos ficam") << "123456789012" << "123456789012";
    // Text that is already masked is returned as it is.
    QTest::newRow("ie mascarada volta igual") << "12.345.678-9" << "12.345.678-9";
    QTest::newRow("cnpj mascarado volta igual") << "11.222.333/0001-81" << "11.222.333/0001-81";
    QTest::newRow("curto fica") << "12345" << "12345";
}

void TstDigitos::mascara_Tudo()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(ModPelk::Mascara_Tudo(texto), esperado);
}

PELK_TESTE_SEM_JANELAS(TstDigitos)
#include "tst_digitos.moc"
