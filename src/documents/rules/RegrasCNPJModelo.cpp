/*
 * Checks and formats the CNPJ/CPF boxes and the document-model boxes of the invoice sheets.
 * VerificaTxtCNPJ is the shared check. sairCNPJ and sairModelo are leave handlers that return a
 * Resultado with the new box text or, on refusal, a warning and the box's objectName from
 * nomeCaixa as focus. The model lists are comma-separated strings that modeloValido splits on each
 * call.
 */
#include "RegrasCNPJModelo.h"

#include "FiltrosValores.h"
#include "ModPelk.h"

namespace pelk::documentos {

ResultadoCNPJ VerificaTxtCNPJ(const QString &texto)
{
    ResultadoCNPJ r;
    r.digitos = ModPelk::tiratudo(texto, 0);
    const int n = r.digitos.size();
    // The length test runs first, so Verifica_CGC_CPF is called only with 11 or 14 digits.
    if ((n != 11 && n != 14) || !ModPelk::Verifica_CGC_CPF(r.digitos)) {
        r.ok = false;
        r.avisos.append(Aviso{MsgCNPJInvalido, Icone::Exclamacao});
    }
    return r;
}

qint16 filtroCNPJ(qint16 tecla, const QString &textoAtual)
{
    if (tecla == TeclaBackspace || tecla == TeclaHifen)
        return tecla;
    if (tecla < '0' || tecla > '9')
        return 0;
    // The count is taken before the key goes in: with 13 digits one more passes, with 14 none
    // does.
    return ModPelk::tiratudo(textoAtual, 0).size() >= 14 ? qint16(0) : tecla;
}

QString nomeCaixa(CaixaCNPJ caixa)
{
    switch (caixa) {
    case CaixaCNPJ::Entrada: return QStringLiteral("TxtCnpjRemet");
    case CaixaCNPJ::Saida: return QStringLiteral("txtSCNPJDest");
    case CaixaCNPJ::Transporte: return QStringLiteral("TxtCNPJTransp");
    }
    return QString();
}

QString textoAoEntrarCNPJ(const QString &texto)
{
    return ModPelk::tiratudo(texto, 0);
}

Resultado sairCNPJ(CaixaCNPJ caixa, const QString &texto)
{
    Resultado r;
    if (texto.trimmed().isEmpty()) {
        r.texto = QString();
        return r;
    }
    const ResultadoCNPJ v = VerificaTxtCNPJ(texto);
    if (!v.ok) {
        // Assigning the ResultadoCNPJ keeps only its Resultado part (ok and the warning); the
        // digits are not carried over.
        r = v;
        r.foco = nomeCaixa(caixa);
        return r;
    }
    // Only the incoming box masks its bare digits; the others hand the typed text to Mascara_Tudo.
    r.texto = ModPelk::Mascara_Tudo(caixa == CaixaCNPJ::Entrada ? v.digitos : texto);
    return r;
}

QString nomeCaixa(FolhaModelo folha)
{
    switch (folha) {
    case FolhaModelo::Entrada: return QStringLiteral("TxtModelo");
    case FolhaModelo::Saida: return QStringLiteral("txtSModelo");
    case FolhaModelo::Talao: return QStringLiteral("Txt3Modelo");
    case FolhaModelo::Transporte: return QStringLiteral("Txt5Modelo");
    }
    return QString();
}

QString ModelosDocumento(FolhaModelo folha)
{
    switch (folha) {
    case FolhaModelo::Entrada: return QStringLiteral("01,1A,03,04,22,21,06,55");
    case FolhaModelo::Saida: return QStringLiteral("01,1A,22,21,06,55,04,65");
    case FolhaModelo::Talao: return QStringLiteral("02,04,06,13,14,15,16,21,22");
    case FolhaModelo::Transporte: return QStringLiteral("07,08,09,10,11,57");
    }
    return QString();
}

QString avisoModelo(FolhaModelo folha)
{
    switch (folha) {
    case FolhaModelo::Entrada:
        return QStringLiteral("Modelo inválido, só serão aceitas modelo 01, 1A, 03, 04, 06, 21, 22 e 55");
    case FolhaModelo::Saida:
        return QStringLiteral("Modelo inválido, só serão aceitos modelo 01, 1A, 04, 06, 21, 22,55 e 65");
    case FolhaModelo::Talao:
        return QStringLiteral("Modelo inválido, só serão aceitos modelos 02,04,06,13,14,15,16,21,22");
    case FolhaModelo::Transporte:
        return QStringLiteral("Modelo inválido, só serão aceitos modelos 07,08,09,10,11 e 57");
    }
    return QString();
}

QString padronizarModelo(const QString &texto)
{
    // Trace: "1" becomes "001" and gives "01"; "1A" becomes "001A" and gives "1A".
    return (QStringLiteral("00") + texto).right(2);
}

bool modeloValido(FolhaModelo folha, const QString &texto)
{
    const QString codigo = padronizarModelo(texto);
    const QStringList lista = ModelosDocumento(folha).split(QLatin1Char(','));
    for (const QString &m : lista)
        if (m.compare(codigo, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

Resultado sairModelo(FolhaModelo folha, const QString &texto)
{
    Resultado r;
    if (texto.isEmpty())
        return r;
    r.texto = padronizarModelo(texto);
    if (!modeloValido(folha, texto)) {
        r.ok = false;
        r.avisos.append(Aviso{avisoModelo(folha), Icone::Exclamacao});
        r.foco = nomeCaixa(folha);
    }
    return r;
}

const QStringList &modelosECF()
{
    // Built once on the first call and returned by reference, so every caller shares the one list.
    static const QStringList m = {QStringLiteral("2D"), QStringLiteral("02"), QStringLiteral("13"),
                                  QStringLiteral("14"), QStringLiteral("15"), QStringLiteral("16")};
    return m;
}

}  // namespace pelk::documentos
