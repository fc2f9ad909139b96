/*
 * Holds the CFOP code tables as constexpr arrays private to this file and exposes each one as a
 * ListaCfop view, a pointer plus a count, in the cfop namespace. The views are built by lista,
 * which takes the count from the array type, and the static_asserts pin each count so that an edit
 * which adds or drops a code stops the build. Callers test membership with contem or paste the
 * codes into a query with sql. Both walk the codes in stored order, and neither sorts them nor
 * removes duplicates.
 */
#include "ApuracaoCfop.h"

#include <QStringList>
#include <iterator>

namespace pelk::apuracao {

// Scans the first quantidade codes in order and returns at the first match, so a count of zero
// gives false and a code stored twice answers the same as a code stored once.
bool ListaCfop::contem(int cfop) const
{
    for (int i = 0; i < quantidade; ++i)
        if (codigos[i] == cfop)
            return true;
    return false;
}

// Joins the codes with ", " in stored order, so a duplicate code appears twice in the text, which
// an SQL IN list accepts with no change in result; an empty list yields an empty string.
QString ListaCfop::sql() const
{
    QStringList partes;
    for (int i = 0; i < quantidade; ++i)
        partes << QString::number(codigos[i]);
    return partes.join(QStringLiteral(", "));
}

namespace {
namespace dados {

// The codes in a table need not be sorted because contem scans them all; this table also holds
// 1601, 1602, 1603 and 2603, the same four codes as CreditoTransferencia.
constexpr int CreditoEntradasExcluidos[] = {
    1551, 1552, 1553, 1554, 1555, 1556, 1557, 2403, 2406, 2407, 2551, 2552, 2553, 2554, 2555, 2556, 2557,
    3551, 3553, 3556, 2253, 2254, 2255, 2256, 2257, 2302, 2303, 2304, 2305, 2306, 1253, 1254, 1255, 1256,
    1257, 1302, 1303, 1304, 1305, 1306, 1403, 1406, 1407, 1601, 1602, 1603, 2603, 1934, 2934};
// The asserted count has to be changed together with the array, because a count that no longer
// matches the array's length fails compilation here.
static_assert(std::size(CreditoEntradasExcluidos) == 49);

constexpr int SubstituicaoCreditada[] = {1401, 2401};
static_assert(std::size(SubstituicaoCreditada) == 2);

constexpr int CreditoTransferencia[] = {1601, 1602, 1603, 2603};
static_assert(std::size(CreditoTransferencia) == 4);

constexpr int TransferenciaCreditos[] = {5601, 5602, 5603, 6603};
static_assert(std::size(TransferenciaCreditos) == 4);

constexpr int FaturamentoExcluidos[] = {
    5152, 5153, 5155, 5156, 5200, 5201, 5202, 5205, 5206, 5207, 5208, 5209, 5210, 5408, 5409, 5410, 5411,
    5412, 5413, 5414, 5415, 5450, 5451, 5500, 5501, 5502, 5503, 5550, 5552, 5553, 5554, 5555, 5556, 5557,
    5600, 5601, 5602, 5603, 5657, 5658, 5659, 5660, 5661, 5662, 5663, 5664, 5665, 5666, 5900, 5901, 5902,
    5903, 5904, 5905, 5906, 5907, 5908, 5909, 5910, 5911, 5912, 5913, 5914, 5915, 5916, 5917, 5918, 5919,
    5920, 5921, 5922, 5923, 5924, 5925, 5926, 5927, 5928, 5929, 5931, 5932, 5933, 5934, 5949, 6150, 6152,
    6153, 6155, 6156, 6200, 6201, 6202, 6205, 6206, 6207, 6208, 6209, 6210, 6408, 6409, 6410, 6411, 6412,
    6413, 6414, 6415, 6500, 6501, 6502, 6503, 6504, 6505, 6552, 6553, 6554, 6555, 6556, 6557, 6657, 6658,
    6659, 6660, 6661, 6662, 6663, 6664, 6665, 6666, 6900, 6901, 6902, 6903, 6904, 6905, 6906, 6907, 6908,
    6909, 6910, 6911, 6912, 6913, 6914, 6915, 6916, 6917, 6918, 6919, 6920, 6921, 6922, 6923, 6924, 6925,
    6929, 6931, 6932, 6933, 6934, 6949, 7200, 7201, 7202, 7205, 7206, 7207, 7210, 7211, 7250, 7251, 7553,
    7556, 7900, 7930, 7949};
static_assert(std::size(FaturamentoExcluidos) == 174);

// The codes are not in ascending order (5929 follows 6104), and neither contem nor sql depends on
// their order.
constexpr int SaidasSemDebito[] = {5103, 5104, 5410, 5412, 5413, 5556, 6103, 6104, 5929, 5934, 6929, 5601,
                                   5602, 5603, 6556, 6603, 6410, 6412, 6413, 6504, 6505, 6934, 6404};
static_assert(std::size(SaidasSemDebito) == 23);

constexpr int EntradasMicroempresa[] = {1102, 1113, 1117, 1118, 1121, 1126, 2102,
                                        2113, 2117, 2118, 2121, 2126, 3102, 3126};
static_assert(std::size(EntradasMicroempresa) == 14);

constexpr int EntradasConstrutora[] = {2101, 2102, 2111, 2113, 2116, 2117, 2118, 2120, 2121,
                                       2122, 2142, 2125, 2126, 2551, 2552, 2553, 2554, 2555,
                                       2556, 2557, 3101, 3102, 3126, 3127, 3551, 3553, 3556};
static_assert(std::size(EntradasConstrutora) == 27);

constexpr int FretesConstrutora[] = {2351, 2352, 2353, 2354, 2355, 2356, 3351, 3352, 3353, 3354, 3355, 3356};
static_assert(std::size(FretesConstrutora) == 12);

// 2406 is stored twice, once in the interstate run and again just before 2603, and the
// static_assert counts entries rather than distinct codes.
constexpr int AtacadistaEntradasExcluidos[] = {
    1551, 1552, 1553, 1554, 1555, 1556, 1557, 2551, 2552, 2553, 2554, 2555, 2556, 2557, 3551, 3553,
    3556, 2253, 2254, 2255, 2256, 2257, 2302, 2303, 2304, 2305, 2306, 1253, 1254, 1255, 1256, 1257,
    1301, 1302, 1303, 1304, 1305, 1306, 1401, 1403, 1406, 1407, 1410, 1411, 1414, 1415, 1601, 1602,
    1603, 2301, 2401, 2403, 2406, 2407, 2410, 2411, 2414, 2415, 2406, 2603, 1202, 2202};
static_assert(std::size(AtacadistaEntradasExcluidos) == 62);

constexpr int MedicamentoInternasExcluidos[] = {
    1253, 1254, 1255, 1256, 1257, 1301, 1302, 1303, 1304, 1305, 1306, 1401, 1403, 1406, 1407,
    1410, 1411, 1414, 1415, 1551, 1552, 1553, 1554, 1555, 1556, 1557, 1601, 1602, 1603, 1918};
static_assert(std::size(MedicamentoInternasExcluidos) == 30);

// 2406 is also stored twice here, so the asserted 29 includes the repeat.
constexpr int MedicamentoInterestaduaisExcluidos[] = {
    2301, 2401, 2403, 2406, 2407, 2410, 2411, 2414, 2415, 2406, 2603, 2551, 2552, 2553, 2554,
    2555, 2556, 2557, 2253, 2254, 2255, 2256, 2257, 2302, 2303, 2304, 2305, 2306, 2918};
static_assert(std::size(MedicamentoInterestaduaisExcluidos) == 29);

// Regime 7 leaves out of its taxable exits the same codes that regime 1 leaves out of its debit.
constexpr int AtacadistaSaidasExcluidos[] = {5103, 5104, 5410, 5412, 5413, 5556, 6103, 6104,
                                             5929, 5934, 6929, 5601, 5602, 5603, 6556, 6603,
                                             6410, 6412, 6413, 6504, 6505, 6934, 6404};
static_assert(std::size(AtacadistaSaidasExcluidos) == 23);

constexpr int SubstituicaoSaidasExcluidos[] = {5410, 5411, 5412, 5413};
static_assert(std::size(SubstituicaoSaidasExcluidos) == 4);

constexpr int DevolucoesSubstituicao[] = {1410, 1411, 1661};
static_assert(std::size(DevolucoesSubstituicao) == 3);

}  // namespace dados

// Takes the array by reference so that N is deduced from its declared length, which keeps
// quantidade equal to the element count; the returned view points into the array, whose static
// storage outlives every ListaCfop.
template <std::size_t N>
constexpr ListaCfop lista(const int (&codigos)[N])
{
    return {codigos, int(N)};
}

}  // namespace

namespace cfop {
// Each view is initialized from a constant expression, so it is constant-initialized before any
// dynamic initialization and can be read from other translation units' start-up code without
// depending on initialization order.
const ListaCfop CreditoEntradasExcluidos = lista(dados::CreditoEntradasExcluidos);
const ListaCfop SubstituicaoCreditada = lista(dados::SubstituicaoCreditada);
const ListaCfop CreditoTransferencia = lista(dados::CreditoTransferencia);
const ListaCfop TransferenciaCreditos = lista(dados::TransferenciaCreditos);
const ListaCfop FaturamentoExcluidos = lista(dados::FaturamentoExcluidos);
const ListaCfop SaidasSemDebito = lista(dados::SaidasSemDebito);
const ListaCfop EntradasMicroempresa = lista(dados::EntradasMicroempresa);
const ListaCfop EntradasConstrutora = lista(dados::EntradasConstrutora);
const ListaCfop FretesConstrutora = lista(dados::FretesConstrutora);
const ListaCfop AtacadistaEntradasExcluidos = lista(dados::AtacadistaEntradasExcluidos);
const ListaCfop MedicamentoInternasExcluidos = lista(dados::MedicamentoInternasExcluidos);
const ListaCfop MedicamentoInterestaduaisExcluidos = lista(dados::MedicamentoInterestaduaisExcluidos);
const ListaCfop AtacadistaSaidasExcluidos = lista(dados::AtacadistaSaidasExcluidos);
const ListaCfop SubstituicaoSaidasExcluidos = lista(dados::SubstituicaoSaidasExcluidos);
const ListaCfop DevolucoesSubstituicao = lista(dados::DevolucoesSubstituicao);
}  // namespace cfop

}  // namespace pelk::apuracao
