#include "CamposArquivo.h"
#include "CodigoPagina.h"
#include "Moeda.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace pelk::transmissao {

namespace {

Falha falhaCampo(const QString &nome, const QString &motivo)
{
    return Falha{nome, motivo};
}

Campo ausente(const QString &nome)
{
    return falhaCampo(nome, QStringLiteral("valor ausente"));
}

// The text in the code page, or the refusal naming the character and where it stands.
Campo codificarCampo(const QString &nome, const QString &texto)
{
    const Codificacao c = paraCodigoPagina(texto);
    if (c.ok())
        return c.bytes;
    return falhaCampo(nome, QStringLiteral("o caractere %1 na posição %2 não pode ser gravado no arquivo")
                                .arg(c.nomeCaractere())
                                .arg(c.posicao));
}

Campo textoAjustado(const QString &nome, const QString &texto, int largura)
{
    return codificarCampo(nome, texto.left(largura).leftJustified(largura, QLatin1Char(' ')));
}

Campo naoCabe(const QString &nome, const QString &texto, int largura)
{
    return falhaCampo(nome, QStringLiteral("o valor %1 não cabe em %2 posições").arg(texto).arg(largura));
}

bool soDigitos(const QString &t)
{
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

// Digits of a whole number >= 0, or nullopt when the value is not one.
std::optional<QString> numeroInteiro(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long: {
        const qint64 n = v.toLongLong();
        if (n < 0)
            return std::nullopt;
        return QString::number(n);
    }
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
        return QString::number(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d) || d < 0 || d != std::floor(d) || d >= 1e18)
            return std::nullopt;
        return QString::number(qint64(d));
    }
    default:
        return std::nullopt;
    }
}

// An amount from what the database or the caller gives: a Moeda, a number, or a numeric text
// (a text that is no number is refused, where Moeda::deVariant would read 0).
std::optional<Moeda> moedaDoValor(const QVariant &v)
{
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
        if (!std::isfinite(d) || std::fabs(d) > Moeda::maximo().paraDouble())
            return std::nullopt;
        return Moeda::deVariant(v);
    }
    default:
        return std::nullopt;
    }
}

std::optional<QDate> dataDoValor(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid() ? std::optional<QDate>(v.toDate()) : std::nullopt;
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().isValid() ? std::optional<QDate>(v.toDateTime().date()) : std::nullopt;
    if (textual(v)) {
        // The database keeps dates as "yyyy-MM-dd", sometimes followed by a time.
        const QDate d = QDate::fromString(v.toString().trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

QString textoDoValor(const QVariant &v)
{
    return v.toString();
}

}  // namespace

QString Calculo_crc(const QByteArray &registro)
{
    qint64 soma = 0;
    for (qsizetype i = 0; i < registro.size(); ++i) {
        const qint64 posicao = i + 1;
        soma += qint64(uchar(registro.at(i))) << (posicao % 8);
    }
    return QString::number(soma % 10000).rightJustified(4, QLatin1Char('0'));
}

namespace campo {

Campo literal(const QString &texto)
{
    return codificarCampo(QStringLiteral("literal"), texto);
}

Campo texto(const QString &nome, const QVariant &valor, int largura, SeFaltar seFaltar)
{
    if (valor.isNull()) {
        if (seFaltar == SeFaltar::Para)
            return ausente(nome);
        return QByteArray(largura, ' ');
    }
    return textoAjustado(nome, textoDoValor(valor), largura);
}

Campo digitos(const QString &nome, const QVariant &valor, int largura, SeFaltar seFaltar)
{
    if (valor.isNull()) {
        if (seFaltar == SeFaltar::Para)
            return ausente(nome);
        return QByteArray(largura, ' ');
    }
    QString numero;
    if (textual(valor)) {
        const QString t = valor.toString().trimmed();
        if (t.isEmpty())
            return QByteArray(largura, ' ');
        if (!soDigitos(t)) {
            // A serial with letters keeps its form; cutting it would name another register.
            if (t.size() > largura)
                return naoCabe(nome, t, largura);
            return textoAjustado(nome, t, largura);
        }
        numero = t;
        while (numero.size() > 1 && numero.startsWith(QLatin1Char('0')))
            numero.remove(0, 1);
    } else {
        const std::optional<QString> n = numeroInteiro(valor);
        if (!n)
            return falhaCampo(nome, QStringLiteral("o valor %1 não é um número inteiro sem sinal").arg(valor.toString()));
        numero = *n;
    }
    if (numero.size() > largura)
        return naoCabe(nome, numero, largura);
    return numero.rightJustified(largura, QLatin1Char('0')).toLatin1();
}

Campo valor(const QString &nome, const QVariant &v, int largura, SeFaltar seFaltar)
{
    if (v.isNull()) {
        if (seFaltar == SeFaltar::Para)
            return ausente(nome);
        return QByteArray(largura, '0');
    }
    const std::optional<Moeda> m = moedaDoValor(v);
    if (!m)
        return falhaCampo(nome, QStringLiteral("o valor %1 não é um valor monetário").arg(v.toString()));
    const qint64 centavos = m->centavos();
    if (centavos < 0)
        return falhaCampo(nome, QStringLiteral("o valor %1 é negativo").arg(m->padrao()));
    const QString t = QString::number(centavos);
    if (t.size() > largura)
        return naoCabe(nome, m->padrao(), largura);
    return t.rightJustified(largura, QLatin1Char('0')).toLatin1();
}

Campo valorEsquerda(const QString &nome, const QVariant &v, int largura)
{
    if (v.isNull())
        return ausente(nome);
    const std::optional<Moeda> m = moedaDoValor(v);
    if (!m)
        return falhaCampo(nome, QStringLiteral("o valor %1 não é um valor monetário").arg(v.toString()));
    const qint64 centavos = m->centavos();
    QString t = QString::number(centavos < 0 ? -centavos : centavos).rightJustified(11, QLatin1Char('0'));
    if (centavos < 0)
        t.prepend(QLatin1Char('-'));
    if (t.size() > largura)
        return naoCabe(nome, m->padrao(), largura);
    return t.leftJustified(largura, QLatin1Char(' ')).toLatin1();
}

Campo data(const QString &nome, const QVariant &valor, SeFaltar seFaltar)
{
    if (valor.isNull()) {
        if (seFaltar == SeFaltar::Para)
            return ausente(nome);
        return QByteArray(8, ' ');
    }
    const std::optional<QDate> d = dataDoValor(valor);
    if (!d || d->year() < 1 || d->year() > 9999)
        return falhaCampo(nome, QStringLiteral("o valor %1 não é uma data").arg(valor.toString()));
    return d->toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

Campo codigo(const QString &nome, const QVariant &valor, const QString &seFaltar)
{
    QString t;
    if (valor.isNull()) {
        if (seFaltar.isEmpty())
            return ausente(nome);
        t = seFaltar;
    } else {
        t = textoDoValor(valor);
    }
    if (t.size() != 1)
        return falhaCampo(nome, QStringLiteral("o código \"%1\" não tem um caractere").arg(t));
    return codificarCampo(nome, t);
}

}  // namespace campo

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

Campo Linha::fechar(int comprimento) const
{
    if (m_falha)
        return *m_falha;
    const QByteArray crc = Calculo_crc(m_bytes).toLatin1();
    if (comprimento >= 0 && m_bytes.size() + crc.size() != comprimento) {
        return Falha{QString::fromLatin1(m_bytes.left(1)),
                     QStringLiteral("a linha tem %1 posições em vez de %2")
                         .arg(m_bytes.size() + crc.size())
                         .arg(comprimento)};
    }
    return m_bytes + crc + QByteArrayLiteral("\r\n");
}

}  // namespace pelk::transmissao
