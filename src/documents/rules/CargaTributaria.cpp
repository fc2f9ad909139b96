/*
 * Maps each sheet to the objectNames of its base, ICMS and figure boxes, and computes the burden
 * from the two amount texts. The base is read with lerRegional, so an empty base gives no figure,
 * while the ICMS is read with lerCaixaValor, which counts an empty box as 0. All arithmetic is
 * done in ten-thousandths on __int128, so the scaled products cannot overflow.
 */
#include "CargaTributaria.h"

#include "FiltrosValores.h"

namespace pelk::documentos {

QString caixaBase(FolhaCarga folha)
{
    switch (folha) {
    case FolhaCarga::Entrada: return QStringLiteral("TxtValBaseCalculo");
    case FolhaCarga::Saida: return QStringLiteral("TxtSVal_Base_calculo");
    case FolhaCarga::Taloes: return QStringLiteral("Txt3BaseCalculo");
    }
    return QString();
}

QString caixaICMS(FolhaCarga folha)
{
    switch (folha) {
    case FolhaCarga::Entrada: return QStringLiteral("TxtValICMSRetido");
    case FolhaCarga::Saida: return QStringLiteral("txtSvalICMSRet");
    case FolhaCarga::Taloes: return QStringLiteral("Txt3ICMSRetido");
    }
    return QString();
}

QString caixaFigura(FolhaCarga folha)
{
    switch (folha) {
    case FolhaCarga::Entrada: return QStringLiteral("TxtAliquota");
    case FolhaCarga::Saida: return QStringLiteral("TxtSAliquota");
    case FolhaCarga::Taloes: return QStringLiteral("Txt3Aliquota");
    }
    return QString();
}

ResultadoCarga cargaTributaria(FolhaCarga folha, const QString &base, const QString &icms)
{
    ResultadoCarga r;
    const auto b = lerRegional(base);
    const auto i = lerCaixaValor(icms);
    if (!b || !i || b->dezMilesimos() <= 0)
        return r;

    // In hundredths of a percent, exact: icms × 100 × 100 ÷ base, halves away from zero.
    const __int128 num = __int128(i->dezMilesimos()) * 10000;
    const __int128 den = b->dezMilesimos();
    __int128 q = num / den;
    const __int128 resto = num % den;
    // C++ division truncates toward zero, so the remainder takes num's sign; den is known to be
    // positive here.
    if (resto * 2 >= den)
        ++q;
    else if (resto * 2 <= -den)
        --q;

    // Above 35 %: icms × 100 > 35 × base, compared exactly.
    if (__int128(i->dezMilesimos()) * 100 > __int128(b->dezMilesimos()) * 35) {
        r.ok = false;
        r.avisos.append(Aviso{MsgCargaAcima, folha == FolhaCarga::Entrada ? Icone::Informacao : Icone::Critico});
        r.foco = caixaICMS(folha);
        return r;
    }
    r.figura = Moeda::deCentavos(qint64(q)).padrao();
    return r;
}

}  // namespace pelk::documentos
