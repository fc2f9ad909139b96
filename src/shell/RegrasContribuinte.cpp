/*
 * Implements the registration rules as plain functions over box texts, mostly through ModPelk's
 * digit, check-digit, mask and value helpers. The key filter and focus text work per box, the
 * single-box checks back the leave-box events, and ValidaDados runs most of them in a fixed order
 * and stops at the first refusal.
 */
#include "RegrasContribuinte.h"
#include "ModPelk.h"

namespace pelk::regras {

namespace {

constexpr char16_t Backspace = 8;
constexpr char16_t Hifen = u'-';

bool ehDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

QString digitos(const QString &texto) { return ModPelk::tiratudo(texto, 0); }

bool branco(const QString &texto) { return texto.trimmed().isEmpty(); }

// Digits, Backspace and the hyphen; a digit only while the box holds fewer than `limite`.
QChar filtroIdentificador(const QString &textoAtual, QChar tecla, int limite)
{
    if (tecla == QChar(Backspace) || tecla == QChar(Hifen))
        return tecla;
    // The limit counts digits, not characters, so hyphens and other punctuation do not use it up:
    // "12-34" holds four digits and still takes a fifth with limite 9.
    if (ehDigito(tecla) && digitos(textoAtual).size() < limite)
        return tecla;
    return QChar();
}

}  // namespace

QChar filtrarTecla(Caixa caixa, const QString &textoAtual, QChar tecla)
{
    switch (caixa) {
    case Caixa::Insc:
        return filtroIdentificador(textoAtual, tecla, 9);
    case Caixa::CNPJ:
        return filtroIdentificador(textoAtual, tecla, 14);
    case Caixa::CNAE:
        // CNAE has no digit limit here; its length is settled by formatarCNAE when the box is
        // left.
        return (ehDigito(tecla) || tecla == QChar(Backspace) || tecla == QChar(Hifen)) ? tecla : QChar();
    case Caixa::DDDFone:
    case Caixa::NumFone:
    case Caixa::DDDFax:
    case Caixa::NumFax:
        return (ehDigito(tecla) || tecla == QChar(Backspace)) ? tecla : QChar();
    case Caixa::Nome:
        // Names accept any character, only upper-cased.
        return tecla.toUpper();
    case Caixa::Email:
        return tecla.toLower();
    }
    return tecla;
}

QString aoReceberFoco(Caixa caixa, const QString &texto)
{
    switch (caixa) {
    case Caixa::Insc:
    case Caixa::CNPJ:
    case Caixa::CNAE:
        return digitos(texto);
    default:
        return texto;
    }
}

bool ieValida(const QString &texto)
{
    const QString d = digitos(texto);
    // Nine digits may be spread among punctuation; the check digit is then compared with the last
    // character of the raw text, so a text ending in a non-digit fails.
    if (d.size() != 9 || texto.isEmpty())
        return false;
    const int dv = ModPelk::GenDV(d.left(8), 9);
    return texto.back() == QChar(u'0' + dv);
}

ResultadoCnpj VerificaTxtCNPJ(const QString &texto)
{
    ResultadoCnpj r;
    const QString d = digitos(texto);
    r.valido = (d.size() == 11 || d.size() == 14) && ModPelk::Verifica_CGC_CPF(d);
    // A refused entry is still shown in the pattern its length suggests; lengths that have
    // none stay bare digits.
    const QString mascarado = ModPelk::Mascara_Tudo(d);
    // A length without a mask pattern gives an empty mask, so the bare digits are returned
    // instead; an empty entry stays empty.
    r.texto = (mascarado.isEmpty() && !d.isEmpty()) ? d : mascarado;
    return r;
}

bool ValidarDDD(const QString &texto)
{
    if (texto.isEmpty() || texto.size() < 2)
        return false;
    // The character count includes any non-digits, so "011" passes as 11 while "10" fails.
    return ModPelk::Val(texto) >= 11;
}

bool ValidarFone(const QString &texto, qint64 minimo)
{
    if (texto.isEmpty() || texto.size() < 8)
        return false;
    // The two minimums differ: 20000000 passes the save check (FoneMinimoAoGravar) but not the
    // leave-box check (FoneMinimoAoSair).
    return ModPelk::Val(texto) >= double(minimo);
}

bool ValidaEmail(const QString &texto)
{
    static const QString proibidos = QStringLiteral("\", '!?");
    int arrobas = 0;
    // Blanks are refused only inside the trimmed text; leading and trailing ones pass. A second at
    // sign refuses at once.
    for (const QChar c : texto.trimmed()) {
        if (proibidos.contains(c))
            return false;
        if (c == QLatin1Char('@') && ++arrobas > 1)
            return false;
    }
    return arrobas == 1;
}

QString formatarCNAE(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return texto;
    for (const QChar c : t)
        if (!ehDigito(c))
            return texto;
    // Seven digits at most fit the box; a longer number keeps its digits.
    QString semZeros = t;
    // Leading zeros go first, keeping one, so "0045" becomes "0000045" and "000" becomes
    // "0000000"; rightJustified never cuts, so longer numbers stay whole.
    while (semZeros.size() > 1 && semZeros.front() == QLatin1Char('0'))
        semZeros.remove(0, 1);
    return semZeros.rightJustified(7, QLatin1Char('0'));
}

std::optional<Falha> ValidaDados(DadosContribuinte &d)
{
    const auto falha = [](Caixa caixa, const QString &mensagem, const QString &titulo = TituloAviso) {
        return std::optional<Falha>(Falha{caixa, mensagem, titulo});
    };
    if (branco(d.insc))
        return falha(Caixa::Insc, MsgInformeIE);
    // The prefix is tested on the raw text, so a leading blank gets the out-of-state message.
    if (!d.insc.startsWith(QLatin1String("19")))
        return falha(Caixa::Insc, MsgIEForaDoEstado);
    if (!ieValida(d.insc))
        return falha(Caixa::Insc, MsgIEInvalida);
    if (branco(d.cnpj))
        return falha(Caixa::CNPJ, MsgInformeCnpj);
    const ResultadoCnpj cnpj = VerificaTxtCNPJ(d.cnpj);
    // The masked text is written back before the verdict, so even a refused CNPJ returns masked.
    d.cnpj = cnpj.texto;
    if (!cnpj.valido)
        return falha(Caixa::CNPJ, MsgCnpjInvalido);
    if (branco(d.nome))
        return falha(Caixa::Nome, MsgInformeNome);
    if (branco(d.dddFone))
        return falha(Caixa::DDDFone, MsgInformeDDD);
    if (!ValidarDDD(d.dddFone))
        return falha(Caixa::DDDFone, MsgDDDInvalido);
    if (branco(d.numFone))
        return falha(Caixa::NumFone, MsgInformeFone);
    if (!ValidarFone(d.numFone, FoneMinimoAoGravar))
        return falha(Caixa::NumFone, MsgFoneInvalido);
    if (branco(d.email))
        return falha(Caixa::Email, MsgInformeEmail);
    if (!ValidaEmail(d.email))
        return falha(Caixa::Email, MsgEmailInvalido, TituloErroEmail);
    return std::nullopt;
}

qint16 codigoIncentivo(bool incentivoMarcado, int opcaoSelecionada)
{
    // Unticked gives 2 whatever option is selected.
    if (!incentivoMarcado)
        return 2;
    switch (opcaoSelecionada) {
    case 1:
    case 3:
    case 4:
        return qint16(opcaoSelecionada);
    default:
        return 2;
    }
}

int opcaoDoIncentivo(qint16 codigo)
{
    // Code 2 maps to 0, so a save with no valid option reloads with the box clear.
    return (codigo == 1 || codigo == 3 || codigo == 4) ? codigo : 0;
}

QString textoRegime(const QString &tipo)
{
    bool ok = false;
    // Surrounding blanks are ignored: " 5 " gives "Simples Nacional"; non-numeric text gives
    // empty.
    const int codigo = tipo.trimmed().toInt(&ok);
    if (!ok)
        return QString();
    switch (codigo) {
    case 1: return QStringLiteral("Regime Normal");
    case 2: return QStringLiteral("Regime Microempresa");
    case 3: return QStringLiteral("Regime Atacadista");
    case 4: return QStringLiteral("Regime Construtora");
    case 5: return QStringLiteral("Simples Nacional");
    default: return QString();
    }
}

}  // namespace pelk::regras
