#pragma once
// What the file imports share: the refusal of a line, and fixed-width fields cut by 1-based
// positions and checked for their kind before any value leaves the reader.
#include "ChaveDeclaracao.h"
#include "CodigoPagina.h"
#include "Moeda.h"

#include <QDate>
#include <QString>
#include <algorithm>

namespace pelk::importacao::leitura {

// The ends every import shares.
inline const QString MsgSucesso = QStringLiteral("Arquivo Importado com sucesso!");
inline const QString MsgVazio = QStringLiteral("Arquivo esta vázio");
inline const QString MsgErroGeral =
    QStringLiteral("Erro na Importação do Arquivo, serão removidas as informações já importadas");
inline const QString MsgCancelada =
    QStringLiteral("Importação cancelada, serão removidas as informações já importadas");
inline const QString MsgSemDesfazer =
    QStringLiteral("Não foi possível remover as informações já importadas; verifique a Base de Dados");

// A line refused: which field or record check, and why. Thrown by the readers, caught per line.
struct Recusa {
    QString campo;
    QString motivo;
    bool jaExiste = false;   // the declaration is already in the database
};

[[noreturn]] inline void recusar(const QString &campo, const QString &motivo)
{
    throw Recusa{campo, motivo};
}

inline bool soDigitos(const QString &t)
{
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// DD/MM/YYYY (the record objects' form) as the ISO date the tables store.
inline QString dataIso(const QString &ddmmyyyy)
{
    return QDate::fromString(ddmmyyyy, QStringLiteral("dd/MM/yyyy")).toString(Qt::ISODate);
}

// One field of a record layout: its positions (from 1, both ends included), how its characters
// are read, and the name a refusal gives it. Layouts are tables of these; the name is made into
// text only when the field is refused, so a million good lines pay nothing for it.
enum class Tipo : quint8 {
    Texto,           // as it stands
    TextoComoLido,   // as it stands, cut short where the line ends
    Digitos,         // digits in every position
    NumeroAparado,   // digits, blanks around them allowed; blank is no number
};
struct Campo {
    int ini;
    int fim;
    Tipo tipo;
    const char *nome;              // UTF-8
    bool posicaoNoNome = false;    // the refusal names it "<nome> (posição a a b)"
    int tamanho() const { return fim - ini + 1; }
};

inline QString legenda(const Campo &c)
{
    const QString nome = QString::fromUtf8(c.nome);
    return c.posicaoNoNome ? nome + QStringLiteral(" (posição %1 a %2)").arg(c.ini).arg(c.fim) : nome;
}
inline const QString &legenda(const QString &nome) { return nome; }

// A byte line in the writer's code page (one byte, one character), so positions in bytes and in
// characters are the same. Windows-1252 differs from Latin-1 only in 0x80-0x9F: a line without
// those bytes (nearly every line) is decoded in one go.
inline QString decodificar(const QByteArray &bytes)
{
    for (const char c : bytes)
        if (uchar(c) >= 0x80 && uchar(c) <= 0x9F)
            return transmissao::deCodigoPagina(bytes);
    return QString::fromLatin1(bytes);
}

// One record line and the one way every import reads its fields. Every field that reaches a
// value is checked first: the line must reach its last position (a line that ends early would
// hand a cut number on as a smaller one) and none of its characters may be a byte the code page
// does not have (it would be stored as the replacement mark, which no file can carry back).
class Campos {
public:
    explicit Campos(const QByteArray &bytes)
    {
        // Only the bytes 0x80-0x9F can be missing from the code page.
        for (const char c : bytes) {
            if (uchar(c) >= 0x80 && uchar(c) <= 0x9F) {
                m_t = transmissao::deCodigoPagina(bytes);
                acharInvalido();
                return;
            }
        }
        m_t = QString::fromLatin1(bytes);
    }
    explicit Campos(const QString &texto) : m_t(texto) { acharInvalido(); }

    int tamanho() const { return int(m_t.size()); }
    // The positions as they stand, unchecked: for codes the reader compares itself.
    QString texto(int ini, int fim) const { return m_t.mid(ini - 1, fim - ini + 1); }
    // A text field that reaches the database.
    QString texto(int ini, int fim, const QString &campo) const
    {
        exigir(ini, fim, campo);
        return texto(ini, fim);
    }

    // Digits only, every position filled; the text as it stands (leading zeros kept).
    QString digitos(int ini, int fim, const QString &campo) const
    {
        exigir(ini, fim, campo);
        const QString t = texto(ini, fim);
        if (!soDigitos(t))
            recusar(campo, QStringLiteral("não numérico"));
        return t;
    }
    // As digitos(), but a field of blanks only (an empty value written by the writer) gives "".
    QString digitosOuBrancos(int ini, int fim, const QString &campo) const
    {
        exigir(ini, fim, campo);
        if (texto(ini, fim).trimmed().isEmpty())
            return QString();
        return digitos(ini, fim, campo);
    }
    qint64 numero(int ini, int fim, const QString &campo) const
    {
        exigir(ini, fim, campo);
        qint64 n = 0;
        if (!lerDigitos(ini - 1, fim, n))
            recusar(campo, QStringLiteral("não numérico"));
        return n;
    }
    // A number written as text: its digits from the first position, blanks after them (a CFOP of
    // 0 is "0" and three blanks).
    qint64 numeroAEsquerda(int ini, int fim, const QString &campo) const
    {
        exigir(ini, fim, campo);
        int ate = fim;
        while (ate > ini - 1 && m_t.at(ate - 1) == QLatin1Char(' '))
            --ate;
        qint64 n = 0;
        if (!lerDigitos(ini - 1, ate, n))
            recusar(campo, QStringLiteral("não numérico"));
        return n;
    }

    // YYYYMMDD as DD/MM/YYYY; blanks give "" when allowed.
    QString data(int ini, const QString &campo, bool brancoPermitido = false) const
    {
        exigir(ini, ini + 7, campo);
        const int de = ini - 1;
        if (brancoPermitido && QStringView(m_t).mid(de, 8).trimmed().isEmpty())
            return QString();
        // Eight digits of a real day, read in place (every invoice line has two dates); the text is
        // the same digits in the other order, written into one string.
        qint64 ano = 0, mes = 0, dia = 0;
        if (!lerDigitos(de, de + 4, ano) || !lerDigitos(de + 4, de + 6, mes) || !lerDigitos(de + 6, de + 8, dia)
            || !QDate(int(ano), int(mes), int(dia)).isValid())
            recusar(campo, QStringLiteral("data inválida"));
        const QChar *t = m_t.constData() + de;
        const QChar ddmmaaaa[] = {t[6], t[7], QLatin1Char('/'), t[4], t[5], QLatin1Char('/'), t[0], t[1], t[2], t[3]};
        return QString(ddmmaaaa, 10);
    }

    // The value × 100 in digits, a leading minus allowed; `brancosFinais` for the fields written as
    // digits followed by blanks.
    Moeda valor(int ini, int fim, const QString &campo, bool brancosFinais = false) const
    {
        exigir(ini, fim, campo);
        int de = ini - 1, ate = fim;
        if (brancosFinais)
            while (ate > de && m_t.at(ate - 1) == QLatin1Char(' '))
                --ate;
        const bool negativo = de < ate && m_t.at(de) == QLatin1Char('-');
        qint64 centavos = 0;
        if (!lerDigitos(negativo ? de + 1 : de, ate, centavos))
            recusar(campo, QStringLiteral("valor inválido"));
        const Moeda m = Moeda::deCentavos(negativo ? -centavos : centavos);
        if (m > Moeda::maximo() || -m > Moeda::maximo())
            recusar(campo, QStringLiteral("valor acima do limite"));
        return m;
    }

    // ---- fields of a layout table ---------------------------------------------------------------

    // The field's text by its kind: in full, as far as the line reaches (TextoComoLido), or its
    // digits (Digitos).
    QStringView texto(const Campo &c) const
    {
        if (c.tipo == Tipo::TextoComoLido) {
            const int fim = std::min(c.fim, tamanho());
            exigirCaracteres(c.ini, fim, c);
            return fim < c.ini ? QStringView() : QStringView(m_t).mid(c.ini - 1, fim - c.ini + 1);
        }
        exigir(c.ini, c.fim, c);
        const QStringView t = QStringView(m_t).mid(c.ini - 1, c.tamanho());
        if (c.tipo == Tipo::Digitos)
            for (const QChar ch : t)
                if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                    recusar(legenda(c), QStringLiteral("não numérico"));
        return t;
    }
    // The field as a whole number by its kind (Digitos or NumeroAparado).
    qint64 numero(const Campo &c) const
    {
        exigir(c.ini, c.fim, c);
        int de = c.ini - 1, ate = c.fim;
        if (c.tipo == Tipo::NumeroAparado) {
            while (de < ate && m_t.at(de) == QLatin1Char(' '))
                ++de;
            while (ate > de && m_t.at(ate - 1) == QLatin1Char(' '))
                --ate;
        }
        qint64 n = 0;
        if (!lerDigitos(de, ate, n))
            recusar(legenda(c), QStringLiteral("não numérico"));
        return n;
    }
    // The field's number in units of 10^-casas, as money (rounded to four decimals, halves to
    // even).
    Moeda valor(const Campo &c, int casas) const
    {
        const __int128 n = numero(c);
        const __int128 dezMil = casas <= 4 ? n * potencia10(4 - casas) : divisaoPar(n, potencia10(casas - 4));
        if (dezMil > Moeda::MaximoDezMilesimos)
            recusar(legenda(c), QStringLiteral("valor acima do limite"));
        return Moeda::deDezMilesimos(qint64(dezMil));
    }

    // n / d rounded to the nearest whole number, halves to even (n ≥ 0, d > 0).
    static qint64 divisaoPar(__int128 n, __int128 d)
    {
        __int128 q = n / d;
        const __int128 r = n % d;
        if (2 * r > d || (2 * r == d && (q & 1)))
            ++q;
        return qint64(q);
    }
    static __int128 potencia10(int n)
    {
        __int128 p = 1;
        while (n-- > 0)
            p *= 10;
        return p;
    }

private:
    // The first character the code page does not have (the decoder's replacement mark), from 0;
    // -1 when the line has none, which is every line of a file this program wrote.
    void acharInvalido() { m_invalido = int(m_t.indexOf(QChar(QChar::ReplacementCharacter))); }

    template <class Nome>
    void exigir(int ini, int fim, const Nome &campo) const
    {
        if (tamanho() < fim)
            recusar(legenda(campo), QStringLiteral("linha termina antes do campo"));
        exigirCaracteres(ini, fim, campo);
    }
    template <class Nome>
    void exigirCaracteres(int ini, int fim, const Nome &campo) const
    {
        if (m_invalido < 0 || m_invalido >= fim)
            return;
        for (int i = std::max(ini - 1, m_invalido); i < fim; ++i)
            if (m_t.at(i) == QChar(QChar::ReplacementCharacter))
                recusar(legenda(campo), QStringLiteral("caractere inválido na posição %1").arg(i + 1));
    }

    // The digits from index `de` up to `ate` (excluded) as a number, read in place: every amount of
    // every line comes through here. False when there is none or any other character.
    bool lerDigitos(int de, int ate, qint64 &n) const
    {
        if (de >= ate || ate - de > 18)
            return false;
        n = 0;
        const QChar *p = m_t.constData();
        for (int i = de; i < ate; ++i) {
            const char16_t c = p[i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            n = n * 10 + (c - u'0');
        }
        return true;
    }

    QString m_t;
    int m_invalido = -1;
};

template <class R>
void chaveEm(R &r, const ChaveDeclaracao &chave)
{
    r.setIE(qint32(chave.ie));
    r.setPeriodo(chave.periodo.numero());
    r.setTipo_Declaracao(qint16(int(chave.tipo)));
}

}  // namespace pelk::importacao::leitura
