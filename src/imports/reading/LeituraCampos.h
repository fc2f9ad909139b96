#pragma once
// What the file imports share: the refusal of a line, and fixed-width fields cut by 1-based
// positions and checked for their kind before any value leaves the reader.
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

// One record line. The text is decoded once with the writer's code page (one byte, one character),
// so positions in bytes and in characters are the same.
class Campos {
public:
    explicit Campos(const QByteArray &bytes) : m_t(transmissao::deCodigoPagina(bytes)) { acharInvalido(); }
    explicit Campos(const QString &texto) : m_t(texto) { acharInvalido(); }

    int tamanho() const { return int(m_t.size()); }
    // The positions as they stand, unchecked: for codes the reader compares itself.
    QString texto(int ini, int fim) const { return m_t.mid(ini - 1, fim - ini + 1); }
    // A text field that reaches the database: a byte that is no character of the code page would
    // be stored as the replacement mark, which no file of ours can carry back.
    QString texto(int ini, int fim, const QString &campo) const
    {
        exigirCaracteres(ini, fim, campo);
        return texto(ini, fim);
    }

    // Digits only, every position filled; the text as it stands (leading zeros kept).
    QString digitos(int ini, int fim, const QString &campo) const
    {
        exigirCaracteres(ini, fim, campo);
        const QString t = texto(ini, fim);
        if (!soDigitos(t))
            recusar(campo, QStringLiteral("não numérico"));
        return t;
    }
    // As digitos(), but a field of blanks only (an empty value written by the writer) gives "".
    QString digitosOuBrancos(int ini, int fim, const QString &campo) const
    {
        exigirCaracteres(ini, fim, campo);
        if (texto(ini, fim).trimmed().isEmpty() && tamanho() >= fim)
            return QString();
        return digitos(ini, fim, campo);
    }
    qint64 numero(int ini, int fim, const QString &campo) const
    {
        exigirCaracteres(ini, fim, campo);
        qint64 n = 0;
        if (!lerDigitos(ini - 1, std::min(fim, tamanho()), n))
            recusar(campo, QStringLiteral("não numérico"));
        return n;
    }
    // A number written as text: its digits from the first position, blanks after them (a CFOP of
    // 0 is "0" and three blanks).
    qint64 numeroAEsquerda(int ini, int fim, const QString &campo) const
    {
        exigirCaracteres(ini, fim, campo);
        int ate = std::min(fim, tamanho());
        if (ate < fim)
            recusar(campo, QStringLiteral("não numérico"));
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
        exigirCaracteres(ini, ini + 7, campo);
        const QString t = texto(ini, ini + 7);
        if (brancoPermitido && t.trimmed().isEmpty())
            return QString();
        // Eight digits of a real day; the text is the same digits in the other order.
        if (t.size() != 8 || !soDigitos(t)
            || !QDate(t.left(4).toInt(), t.mid(4, 2).toInt(), t.mid(6, 2).toInt()).isValid())
            recusar(campo, QStringLiteral("data inválida"));
        return t.mid(6, 2) + QLatin1Char('/') + t.mid(4, 2) + QLatin1Char('/') + t.left(4);
    }

    // The value × 100 in digits, a leading minus allowed; `brancosFinais` for the fields written as
    // digits followed by blanks.
    Moeda valor(int ini, int fim, const QString &campo, bool brancosFinais = false) const
    {
        exigirCaracteres(ini, fim, campo);
        int de = ini - 1, ate = std::min(fim, tamanho());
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

private:
    // The first character the code page does not have (the decoder's replacement mark), from 0;
    // -1 when the line has none, which is every line of a file this program wrote.
    void acharInvalido() { m_invalido = int(m_t.indexOf(QChar(QChar::ReplacementCharacter))); }

    void exigirCaracteres(int ini, int fim, const QString &campo) const
    {
        if (m_invalido < 0)
            return;
        for (int i = std::max(ini - 1, m_invalido); i < std::min(fim, tamanho()); ++i)
            if (m_t.at(i) == QChar(QChar::ReplacementCharacter))
                recusar(campo, QStringLiteral("caractere inválido na posição %1").arg(i + 1));
    }

    // The digits from index `de` up to `ate` (excluded) as a number, read in place: every amount of
    // every line comes through here. False when there is none or any other character.
    bool lerDigitos(int de, int ate, qint64 &n) const
    {
        if (de >= ate || ate - de > 18)
            return false;
        n = 0;
        for (int i = de; i < ate; ++i) {
            const QChar c = m_t.at(i);
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            n = n * 10 + (c.unicode() - '0');
        }
        return true;
    }

    QString m_t;
    int m_invalido = -1;
};

template <class R>
void chaveEm(R &r, const QString &ie, const QString &periodo, const QString &tipo)
{
    r.setIE(qint32(ie.toLongLong()));
    r.setPeriodo(periodo.toInt());
    r.setTipo_Declaracao(qint16(tipo.toInt()));
}

}  // namespace pelk::importacao::leitura
