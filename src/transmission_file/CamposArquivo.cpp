/*
 * Builds the fixed-width lines of a declaration file from QVariant values. Each escrever* writer
 * appends one field's bytes in the file's code page to a QByteArray, or returns a Falha naming the
 * field and the reason. The campo:: functions run one writer into a standalone Campo, while Linha
 * runs them in sequence on its own buffer and keeps the first failure, skipping every later field.
 * Linha::fechar then appends the four-digit check value from somaVerificacao and CRLF, and checks
 * the line's length.
 */
#include "CamposArquivo.h"
#include "CodigoPagina.h"
#include "Moeda.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace pelk::transmissao {

namespace {

using Falhou = std::optional<Falha>;

Falha falhaCampo(const QString &nome, const QString &motivo)
{
    return Falha{nome, motivo};
}

Falha ausente(const QString &nome)
{
    return falhaCampo(nome, QStringLiteral("valor ausente"));
}

// The characters every text of a file mostly is: the ones whose byte is their own code.
bool byteProprio(char16_t c)
{
    // For these characters the fast path writes the UTF-16 code unit itself as the byte; 0x80-0x9F
    // and anything above 0xFF go through paraCodigoPagina.
    return c < 0x80 || (c >= 0xA0 && c <= 0xFF);
}

// The text in the code page at the end of `destino`, or the refusal naming the character and
// where it stands.
Falhou acrescentarCodificado(QByteArray &destino, const QString &nome, QStringView texto)
{
    // Room for one byte per character is made up front so the fast path writes through a pointer.
    // The slow path truncates back to inicio before appending.
    const qsizetype inicio = destino.size();
    destino.resize(inicio + texto.size());
    char *p = destino.data() + inicio;
    for (const QChar c : texto) {
        if (!byteProprio(c.unicode())) {
            // The rare character of the Windows band, a pair of surrogates or one the page cannot
            // hold: the whole text again through the full table, which also places a refusal.
            destino.truncate(inicio);
            // The whole text is encoded again, not only the rest, because the bytes already
            // written were discarded. The reported position is therefore the character's place
            // within this field's text.
            const Codificacao cod = paraCodigoPagina(texto.toString());
            if (!cod.ok())
                return falhaCampo(nome, QStringLiteral("o caractere %1 na posição %2 não pode ser gravado no arquivo")
                                            .arg(cod.nomeCaractere())
                                            .arg(cod.posicao));
            destino.append(cod.bytes);
            return std::nullopt;
        }
        *p++ = char(c.unicode());
    }
    return std::nullopt;
}

// The text cut to the width and blank-filled to it.
Falhou acrescentarAjustado(QByteArray &destino, const QString &nome, QStringView texto, int largura)
{
    // Cut and padded by characters. Example: "ABC" at width 5 gives "ABC" and two blanks, and
    // "ABCDEF" gives "ABCDE".
    const QStringView cortado = texto.left(largura);
    if (const Falhou f = acrescentarCodificado(destino, nome, cortado))
        return f;
    destino.append(largura - cortado.size(), ' ');
    return std::nullopt;
}

Falha naoCabe(const QString &nome, const QString &texto, int largura)
{
    return falhaCampo(nome, QStringLiteral("o valor %1 não cabe em %2 posições").arg(texto).arg(largura));
}

// The decimal digits of n at the end of `destino`, after enough of `preenchimento` to make
// `largura` (none when the digits alone are as wide or wider).
void acrescentarNumero(QByteArray &destino, quint64 n, int largura, char preenchimento)
{
    // Twenty places hold the widest quint64. Digits are produced from the right. Example: 42 at
    // width 5 with '0' gives "00042", and 123456 at width 3 gives all six digits.
    char digitos[20];
    int k = 20;
    do {
        digitos[--k] = char('0' + n % 10);
        n /= 10;
    } while (n != 0);
    const int quantos = 20 - k;
    if (largura > quantos)
        destino.append(largura - quantos, preenchimento);
    destino.append(digitos + k, quantos);
}

int quantosDigitos(quint64 n)
{
    // Zero counts as one digit, matching what acrescentarNumero writes for it.
    int k = 1;
    while (n >= 10) {
        n /= 10;
        ++k;
    }
    return k;
}

bool soDigitos(QStringView t)
{
    // An empty text is not taken as digits, so callers treat it apart.
    if (t.isEmpty())
        return false;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool textual(const QVariant &v)
{
    const int t = v.typeId();
    return t == QMetaType::QString || t == QMetaType::QByteArray;
}

// A whole number >= 0, or nullopt when the value is not one.
std::optional<quint64> numeroInteiro(const QVariant &v)
{
    // Negative integers, non-integral or non-finite doubles and doubles of 1e18 or more are
    // refused, as are strings and all types not listed here.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long: {
        const qint64 n = v.toLongLong();
        if (n < 0)
            return std::nullopt;
        return quint64(n);
    }
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
        return v.toULongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d) || d < 0 || d != std::floor(d) || d >= 1e18)
            return std::nullopt;
        return quint64(qint64(d));
    }
    default:
        return std::nullopt;
    }
}

// An amount from what the database or the caller gives: a Moeda, a number, or a numeric text
// (a text that is no number is refused, where Moeda::deVariant would read 0).
std::optional<Moeda> moedaDoValor(const QVariant &v)
{
    // A Moeda is taken as it is, and a text must read as an amount in the invariant form. Only the
    // numeric types listed below are converted; any other type is refused.
    if (v.typeId() == qMetaTypeId<Moeda>())
        return v.value<Moeda>();
    if (textual(v))
        return Moeda::lerInvariante(v.toString().trimmed());
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: {
        // Beyond the program's largest amount the conversion itself would overflow.
        const double d = v.toDouble();
        // Bounded by the largest amount in either sign, so a large negative is refused here too.
        if (!std::isfinite(d) || std::fabs(d) > Moeda::maximo().paraDouble())
            return std::nullopt;
        return Moeda::deVariant(v);
    }
    default:
        return std::nullopt;
    }
}

int digito(QChar c)
{
    // −1 marks a non-digit, which diaDoBanco treats as a wrong form.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1;
}

struct Dia {
    int ano = 0, mes = 0, dia = 0;
};

// "yyyy-MM-dd", the form the database keeps every date in, read without the general parser: a
// file carries a date or two on each of its lines. nullopt when the text has another form; the
// day is not checked here.
std::optional<Dia> diaDoBanco(QStringView t)
{
    // Only the shape is checked. A month of 13 or a day of 31 in a short month still comes back as
    // Dia, and callers validate it with QDate.
    if (t.size() != 10 || t.at(4) != QLatin1Char('-') || t.at(7) != QLatin1Char('-'))
        return std::nullopt;
    int partes[3] = {0, 0, 0};
    const int inicio[3] = {0, 5, 8}, fim[3] = {4, 7, 10};
    for (int p = 0; p < 3; ++p) {
        for (int i = inicio[p]; i < fim[p]; ++i) {
            const int d = digito(t.at(i));
            if (d < 0)
                return std::nullopt;
            partes[p] = partes[p] * 10 + d;
        }
    }
    return Dia{partes[0], partes[1], partes[2]};
}

// The day part of a date the database gives as text, perhaps followed by a time.
QStringView parteDia(const QString &texto)
{
    // Blanks around the text are dropped and only the first ten characters are kept, so any time
    // after the day is ignored.
    return QStringView(texto).trimmed().left(10);
}

std::optional<QDate> dataDoValor(const QVariant &v)
{
    // An invalid QDate or QDateTime is refused rather than written.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid() ? std::optional<QDate>(v.toDate()) : std::nullopt;
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().isValid() ? std::optional<QDate>(v.toDateTime().date()) : std::nullopt;
    if (textual(v)) {
        // The database keeps dates as "yyyy-MM-dd", sometimes followed by a time.
        const QString texto = v.toString();
        const QStringView dia = parteDia(texto);
        QDate d;
        if (const std::optional<Dia> partes = diaDoBanco(dia))
            d = QDate(partes->ano, partes->mes, partes->dia);
        else
            d = QDate::fromString(dia.toString(), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

// ---- the fields, each written at the end of a line ------------------------------------------

Falhou escreverTexto(QByteArray &destino, const QString &nome, const QVariant &valor, int largura, SeFaltar seFaltar)
{
    // A missing value either stops the line or becomes blanks of the full width, as seFaltar says.
    if (valor.isNull()) {
        if (seFaltar == SeFaltar::Para)
            return ausente(nome);
        destino.append(largura, ' ');
        return std::nullopt;
    }
    return acrescentarAjustado(destino, nome, valor.toString(), largura);
}

Falhou escreverDigitos(QByteArray &destino, const QString &nome, const QVariant &valor, int largura,
                       SeFaltar seFaltar)
{
    if (valor.isNull()) {
        if (seFaltar == SeFaltar::Para)
            return ausente(nome);
        destino.append(largura, ' ');
        return std::nullopt;
    }
    // A blank text becomes blanks even when seFaltar is Para, because only a null value counts as
    // missing.
    if (textual(valor)) {
        const QString texto = valor.toString();
        const QStringView t = QStringView(texto).trimmed();
        if (t.isEmpty()) {
            destino.append(largura, ' ');
            return std::nullopt;
        }
        if (!soDigitos(t)) {
            // A serial with letters keeps its form; cutting it would name another register.
            if (t.size() > largura)
                return naoCabe(nome, t.toString(), largura);
            return acrescentarAjustado(destino, nome, t, largura);
        }
        // Leading zeros are dropped before the width check and put back as fill. Example: "007" at
        // width 5 gives "00007", "0000" at width 2 gives "00", and "1234" at width 3 is refused.
        QStringView numero = t;
        while (numero.size() > 1 && numero.front() == QLatin1Char('0'))
            numero = numero.mid(1);
        if (numero.size() > largura)
            return naoCabe(nome, numero.toString(), largura);
        destino.append(largura - numero.size(), '0');
        for (const QChar c : numero)
            destino.append(char(c.unicode()));
        return std::nullopt;
    }
    // Numbers must be whole and not negative; their digit count, not their value, decides whether
    // they fit.
    const std::optional<quint64> n = numeroInteiro(valor);
    if (!n)
        return falhaCampo(nome, QStringLiteral("o valor %1 não é um número inteiro sem sinal").arg(valor.toString()));
    if (quantosDigitos(*n) > largura)
        return naoCabe(nome, QString::number(*n), largura);
    acrescentarNumero(destino, *n, largura, '0');
    return std::nullopt;
}

// Unlike the other writers, a missing amount becomes zeros, not blanks. Amounts are written as
// whole cents, right-aligned: 12.34 at width 8 gives "00001234".
Falhou escreverValor(QByteArray &destino, const QString &nome, const QVariant &v, int largura, SeFaltar seFaltar)
{
    if (v.isNull()) {
        if (seFaltar == SeFaltar::Para)
            return ausente(nome);
        destino.append(largura, '0');
        return std::nullopt;
    }
    const std::optional<Moeda> m = moedaDoValor(v);
    if (!m)
        return falhaCampo(nome, QStringLiteral("o valor %1 não é um valor monetário").arg(v.toString()));
    const qint64 centavos = m->centavos();
    if (centavos < 0)
        return falhaCampo(nome, QStringLiteral("o valor %1 é negativo").arg(m->padrao()));
    if (quantosDigitos(quint64(centavos)) > largura)
        return naoCabe(nome, m->padrao(), largura);
    acrescentarNumero(destino, quint64(centavos), largura, '0');
    return std::nullopt;
}

// A missing amount always fails here. Example: −12.34 at width 15 has 1234 cents and tamanho 11 +
// 1 = 12, so it writes "-00000001234" and three blanks. More than eleven digits are written in
// full, and tamanho accounts for them.
Falhou escreverValorEsquerda(QByteArray &destino, const QString &nome, const QVariant &v, int largura)
{
    if (v.isNull())
        return ausente(nome);
    const std::optional<Moeda> m = moedaDoValor(v);
    if (!m)
        return falhaCampo(nome, QStringLiteral("o valor %1 não é um valor monetário").arg(v.toString()));
    const qint64 centavos = m->centavos();
    const quint64 absoluto = quint64(centavos < 0 ? -centavos : centavos);
    // At least eleven digits, the sign in front of them.
    const int tamanho = std::max(11, quantosDigitos(absoluto)) + (centavos < 0 ? 1 : 0);
    if (tamanho > largura)
        return naoCabe(nome, m->padrao(), largura);
    if (centavos < 0)
        destino.append('-');
    acrescentarNumero(destino, absoluto, 11, '0');
    destino.append(largura - tamanho, ' ');
    return std::nullopt;
}

// Always eight characters, year, month and day, each zero-filled.
Falhou escreverData(QByteArray &destino, const QString &nome, const QVariant &valor, SeFaltar seFaltar)
{
    if (valor.isNull()) {
        if (seFaltar == SeFaltar::Para)
            return ausente(nome);
        destino.append(8, ' ');
        return std::nullopt;
    }
    if (textual(valor)) {
        // The database's own form, written as it stands once the day is known to exist.
        const QString texto = valor.toString();
        const std::optional<Dia> p = diaDoBanco(parteDia(texto));
        // The fast path needs only a text in the database's form; a year of 0 or an impossible day
        // falls through to dataDoValor and is refused there.
        if (p && p->ano >= 1 && QDate::isValid(p->ano, p->mes, p->dia)) {
            acrescentarNumero(destino, quint64(p->ano), 4, '0');
            acrescentarNumero(destino, quint64(p->mes), 2, '0');
            acrescentarNumero(destino, quint64(p->dia), 2, '0');
            return std::nullopt;
        }
    }
    const std::optional<QDate> d = dataDoValor(valor);
    // QDate allows years beyond four digits and below 1, which would not fit the eight positions.
    if (!d || d->year() < 1 || d->year() > 9999)
        return falhaCampo(nome, QStringLiteral("o valor %1 não é uma data").arg(valor.toString()));
    acrescentarNumero(destino, quint64(d->year()), 4, '0');
    acrescentarNumero(destino, quint64(d->month()), 2, '0');
    acrescentarNumero(destino, quint64(d->day()), 2, '0');
    return std::nullopt;
}

// An empty seFaltar makes a missing value a failure; otherwise it stands in for the value. Either
// way the code must be exactly one character.
Falhou escreverCodigo(QByteArray &destino, const QString &nome, const QVariant &valor, const QString &seFaltar)
{
    QString t;
    if (valor.isNull()) {
        if (seFaltar.isEmpty())
            return ausente(nome);
        t = seFaltar;
    } else {
        t = valor.toString();
    }
    if (t.size() != 1)
        return falhaCampo(nome, QStringLiteral("o código \"%1\" não tem um caractere").arg(t));
    return acrescentarCodificado(destino, nome, t);
}

Falhou escreverLiteral(QByteArray &destino, const QString &texto)
{
    return acrescentarCodificado(destino, QStringLiteral("literal"), texto);
}

// One field on its own, as the campo:: writers answer it.
template <class Escrever>
Campo sozinho(Escrever &&escrever)
{
    // The writer fills a fresh buffer, and the Campo carries either those bytes or the failure.
    QByteArray bytes;
    if (Falhou f = escrever(bytes))
        return std::move(*f);
    return bytes;
}

// The check value's four digits.
void somaVerificacao(const QByteArray &registro, char *quatro)
{
    // Each byte is shifted left by its one-based position modulo 8 before it is summed, and only
    // the last four decimal digits are kept. Example: "AB" gives 65 << 1 + 66 << 2 = 130 + 264 =
    // 394, written "0394".
    quint64 soma = 0;
    const uchar *p = reinterpret_cast<const uchar *>(registro.constData());
    for (qsizetype i = 0; i < registro.size(); ++i)
        soma += quint64(p[i]) << ((i + 1) % 8);
    unsigned resto = unsigned(soma % 10000);
    for (int k = 3; k >= 0; --k) {
        quatro[k] = char('0' + resto % 10);
        resto /= 10;
    }
}

}  // namespace

// Same four digits that Linha::fechar appends, as text.
QString Calculo_crc(const QByteArray &registro)
{
    char quatro[4];
    somaVerificacao(registro, quatro);
    return QString::fromLatin1(quatro, 4);
}

namespace campo {

Campo literal(const QString &texto)
{
    return sozinho([&](QByteArray &b) { return escreverLiteral(b, texto); });
}

Campo texto(const QString &nome, const QVariant &valor, int largura, SeFaltar seFaltar)
{
    return sozinho([&](QByteArray &b) { return escreverTexto(b, nome, valor, largura, seFaltar); });
}

Campo digitos(const QString &nome, const QVariant &valor, int largura, SeFaltar seFaltar)
{
    return sozinho([&](QByteArray &b) { return escreverDigitos(b, nome, valor, largura, seFaltar); });
}

Campo valor(const QString &nome, const QVariant &v, int largura, SeFaltar seFaltar)
{
    return sozinho([&](QByteArray &b) { return escreverValor(b, nome, v, largura, seFaltar); });
}

Campo valorEsquerda(const QString &nome, const QVariant &v, int largura)
{
    return sozinho([&](QByteArray &b) { return escreverValorEsquerda(b, nome, v, largura); });
}

Campo data(const QString &nome, const QVariant &valor, SeFaltar seFaltar)
{
    return sozinho([&](QByteArray &b) { return escreverData(b, nome, valor, seFaltar); });
}

Campo codigo(const QString &nome, const QVariant &valor, const QString &seFaltar)
{
    return sozinho([&](QByteArray &b) { return escreverCodigo(b, nome, valor, seFaltar); });
}

}  // namespace campo

Linha::Linha(int comprimento)
{
    // Two more bytes than the line's content allow for the CRLF.
    m_bytes.reserve(comprimento + 2);
}

// Once a failure is held, every later field is ignored, so the Falha reports the first field that
// failed.
Linha &Linha::operator<<(const Campo &c)
{
    if (m_falha)
        return *this;
    if (!c.ok())
        m_falha = c.falha();
    else
        m_bytes += c.valor();
    return *this;
}

Linha &Linha::literal(const QString &texto)
{
    if (!m_falha)
        m_falha = escreverLiteral(m_bytes, texto);
    return *this;
}

Linha &Linha::texto(const QString &nome, const QVariant &valor, int largura, SeFaltar seFaltar)
{
    if (!m_falha)
        m_falha = escreverTexto(m_bytes, nome, valor, largura, seFaltar);
    return *this;
}

Linha &Linha::digitos(const QString &nome, const QVariant &valor, int largura, SeFaltar seFaltar)
{
    if (!m_falha)
        m_falha = escreverDigitos(m_bytes, nome, valor, largura, seFaltar);
    return *this;
}

Linha &Linha::valor(const QString &nome, const QVariant &valor, int largura, SeFaltar seFaltar)
{
    if (!m_falha)
        m_falha = escreverValor(m_bytes, nome, valor, largura, seFaltar);
    return *this;
}

Linha &Linha::valorEsquerda(const QString &nome, const QVariant &valor, int largura)
{
    if (!m_falha)
        m_falha = escreverValorEsquerda(m_bytes, nome, valor, largura);
    return *this;
}

Linha &Linha::data(const QString &nome, const QVariant &valor, SeFaltar seFaltar)
{
    if (!m_falha)
        m_falha = escreverData(m_bytes, nome, valor, seFaltar);
    return *this;
}

Linha &Linha::codigo(const QString &nome, const QVariant &valor, const QString &seFaltar)
{
    if (!m_falha)
        m_falha = escreverCodigo(m_bytes, nome, valor, seFaltar);
    return *this;
}

// comprimento counts the four check digits but not CRLF, and a negative value skips the check. A
// held failure is returned before anything else.
Campo Linha::fechar(int comprimento) const
{
    if (m_falha)
        return *m_falha;
    char crc[4];
    somaVerificacao(m_bytes, crc);
    // Example: 96 field bytes plus 4 check digits must equal comprimento 100. The failure is named
    // by the line's first character, since no single field is at fault.
    if (comprimento >= 0 && m_bytes.size() + 4 != comprimento) {
        return Falha{QString::fromLatin1(m_bytes.left(1)),
                     QStringLiteral("a linha tem %1 posições em vez de %2")
                         .arg(m_bytes.size() + 4)
                         .arg(comprimento)};
    }
    QByteArray linha;
    linha.reserve(m_bytes.size() + 6);
    // The check value is computed over the field bytes only, before the check digits and CRLF are
    // added.
    linha.append(m_bytes).append(crc, 4).append("\r\n", 2);
    return linha;
}

}  // namespace pelk::transmissao
