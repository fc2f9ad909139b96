#include "LinhasPafEcf.h"

#include <QDate>

namespace pelk::anexos::pafecf {

using importacao::leitura::recusar;
using importacao::leitura::soDigitos;

namespace {

// Positions of the fields that move between the layouts: version 201 first, then 202 to 204.
struct Pos {
    int ini, fim;
};
struct Posicoes {
    Pos v201, v202;
    Pos de(int versao) const { return versao == 201 ? v201 : v202; }
};

namespace r04 {
constexpr Posicoes Cancelado{{123, 123}, {129, 129}};
constexpr Posicoes Ccf{{47, 52}, {47, 55}};
constexpr Posicoes Coo{{53, 58}, {56, 64}};
constexpr Posicoes Data{{59, 66}, {65, 72}};
constexpr Posicoes Bruto{{67, 80}, {73, 86}};
constexpr Posicoes Liquido{{109, 122}, {115, 128}};
constexpr Posicoes TipoDesconto{{94, 94}, {100, 100}};
constexpr Posicoes TipoAcrescimo{{108, 108}, {114, 114}};
constexpr Posicoes Desconto{{81, 93}, {87, 99}};
constexpr Posicoes Acrescimo{{95, 107}, {101, 113}};
constexpr Posicoes CpfCnpj{{178, 191}, {184, 197}};
}  // namespace r04

namespace r05 {
constexpr Posicoes Cancelado{{231, 231}, {237, 237}};
constexpr Posicoes Coo{{47, 52}, {47, 55}};
constexpr Posicoes Ccf{{53, 58}, {56, 64}};
constexpr Posicoes NumItem{{59, 61}, {65, 67}};
constexpr Posicoes Totalizador{{224, 230}, {230, 236}};
constexpr Posicoes DecimalQuantidade{{267, 267}, {273, 273}};
constexpr Posicoes DecimalValor{{268, 268}, {274, 274}};
constexpr Posicoes Liquido{{210, 223}, {216, 229}};
constexpr Posicoes Quantidade{{176, 182}, {182, 188}};
}  // namespace r05

constexpr Pos Serial{4, 23};

// A coupon or item met before any R01 line has no layout to be read by.
const QString SemR01 = QStringLiteral("Registro R01 (ausente antes desta linha)");

// n / d rounded to the nearest whole number, halves to even (n ≥ 0, d > 0).
qint64 divisaoPar(__int128 n, __int128 d)
{
    __int128 q = n / d;
    const __int128 r = n % d;
    if (2 * r > d || (2 * r == d && (q & 1)))
        ++q;
    return qint64(q);
}

__int128 potencia10(int n)
{
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// One line of fixed-width fields. A field must lie wholly inside the line: a line that ends early
// would otherwise hand a cut number on as a smaller one. A field's caption is only made when it
// is refused: a million good lines should not pay for texts nobody reads.
class Leitor {
public:
    Leitor(const QString &linha, int versao) : m_l(linha), m_versao(versao) {}

    QString caption(const char *nome, const Posicoes &p) const
    {
        const Pos q = p.de(m_versao);
        return legenda(nome, q.ini, q.fim);
    }
    [[noreturn]] void recusa(const char *nome, const Posicoes &p, const char *motivo) const
    {
        recusar(caption(nome, p), QString::fromUtf8(motivo));
    }
    QString texto(Pos p) const { return m_l.mid(p.ini - 1, p.fim - p.ini + 1); }

    QStringView presente(const char *nome, const Posicoes &p) const
    {
        const Pos q = p.de(m_versao);
        if (m_l.size() < q.fim)
            recusa(nome, p, "linha termina antes do campo");
        return QStringView(m_l).mid(q.ini - 1, q.fim - q.ini + 1);
    }

    // Digits, blanks around them allowed; blank or anything else refuses.
    qint64 numero(const char *nome, const Posicoes &p) const
    {
        const QStringView t = presente(nome, p).trimmed();
        if (t.isEmpty())
            recusa(nome, p, "não numérico");
        qint64 n = 0;
        for (const QChar c : t) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                recusa(nome, p, "não numérico");
            n = n * 10 + (c.unicode() - '0');
        }
        return n;
    }

    // A number of whole units divided by 10^casas, as money.
    Moeda valor(const char *nome, const Posicoes &p, int casas) const
    {
        const __int128 n = numero(nome, p);
        const __int128 dezMil = casas <= 4 ? n * potencia10(4 - casas) : divisaoPar(n, potencia10(casas - 4));
        if (dezMil > Moeda::MaximoDezMilesimos)
            recusa(nome, p, "valor acima do limite");
        return Moeda::deDezMilesimos(qint64(dezMil));
    }

    bool cancelado(const Posicoes &p) const
    {
        const Pos q = p.de(m_versao);
        return m_l.size() >= q.ini && m_l.at(q.ini - 1) == QLatin1Char('S');
    }

private:
    const QString &m_l;
    int m_versao;
};

}  // namespace

QString legenda(const char *nome, int ini, int fim)
{
    return QString::fromUtf8(nome) + QStringLiteral(" (posição %1 a %2)").arg(ini).arg(fim);
}

bool versaoAceita(int versao)
{
    return versao >= 201 && versao <= 204;
}

namespace {

// The ICMS of a totaliser with a "T"; false when its rate is no number.
bool icmsTributado(const QString &totalizador, Moeda valorLiquido, Moeda &icms)
{
    const QString aliquota = totalizador.mid(3, 4).trimmed();
    if (!soDigitos(aliquota))
        return false;
    // Rate in hundredths of a percent: the ICMS is net × rate / 10000 (a rate is at most 99.99%,
    // so the result stays inside the net value's range).
    const __int128 liquido = valorLiquido.dezMilesimos();
    const qint64 v = divisaoPar((liquido < 0 ? -liquido : liquido) * aliquota.toLongLong(), 10000);
    icms = Moeda::deDezMilesimos(liquido < 0 ? -v : v);
    return true;
}

bool tributado(const QString &totalizador)
{
    return totalizador.size() >= 3 && totalizador.at(2) == QLatin1Char('T');
}

}  // namespace

Cupom lerR04(const QString &linha, int versao)
{
    if (!versaoAceita(versao))
        recusar(SemR01, QStringLiteral("sem versão de layout"));
    const Leitor l(linha, versao);
    Cupom c;
    if (l.cancelado(r04::Cancelado)) {
        c.cancelado = true;
        return c;
    }
    c.nFabricacao = l.texto(Serial);
    c.ccf = double(l.numero("Nº CCF", r04::Ccf));
    c.coo = double(l.numero("Nº COO", r04::Coo));

    // The table keeps a date: an impossible one is refused here, under its own caption.
    const QStringView data = l.presente("Data Emissão", r04::Data);
    const QDate d = soDigitos(data.toString()) ? QDate::fromString(data.toString(), QStringLiteral("yyyyMMdd")) : QDate();
    if (!d.isValid())
        l.recusa("Data Emissão", r04::Data, "data inválida");
    c.dataEmissao = d.toString(QStringLiteral("dd/MM/yyyy"));

    c.valorBruto = l.valor("Valor Bruto", r04::Bruto, 2);
    c.valorLiquido = l.valor("Valor Liquido", r04::Liquido, 2);
    const bool descontoPercentual = l.presente("Tipo de Desconto", r04::TipoDesconto) == QLatin1String("P");
    const bool acrescimoPercentual = l.presente("Tipo de Acrescimo", r04::TipoAcrescimo) == QLatin1String("P");

    // "P": a percentage with two decimals of the gross value; anything else: an amount in cents.
    const auto regra = [&](bool percentual, const Posicoes &p, const char *nome) {
        const qint64 n = l.numero(nome, p);
        const __int128 dezMil = percentual ? __int128(divisaoPar(__int128(c.valorBruto.dezMilesimos()) * n, 10000))
                                           : __int128(n) * 100;
        if (dezMil > Moeda::MaximoDezMilesimos)
            l.recusa(nome, p, "valor acima do limite");
        return Moeda::deDezMilesimos(qint64(dezMil));
    };
    c.valorDesconto = regra(descontoPercentual, r04::Desconto, "Valor do Desconto");
    c.valorAcrescimo = regra(acrescimoPercentual, r04::Acrescimo, "Valor do Acrescimo");
    c.cpfCnpj = double(l.numero("CPF/CNPJ do adquirente", r04::CpfCnpj));
    return c;
}

Item lerR05(const QString &linha, int versao)
{
    if (!versaoAceita(versao))
        recusar(SemR01, QStringLiteral("sem versão de layout"));
    const Leitor l(linha, versao);
    Item i;
    if (l.cancelado(r05::Cancelado)) {
        i.cancelado = true;
        return i;
    }
    i.nFabricacao = l.texto(Serial);
    i.coo = double(l.numero("Nº COO", r05::Coo));
    i.ccf = double(l.numero("Nº CCF", r05::Ccf));
    // Three digits: always inside the 16-bit item number.
    i.item = qint16(l.numero("Nº Item", r05::NumItem));
    i.totalizador = l.presente("Totalizador", r05::Totalizador).toString();
    const int q = int(l.numero("Decimal Quantidade", r05::DecimalQuantidade));
    const int v = int(l.numero("Decimal Valor", r05::DecimalValor));
    i.valorLiquido = l.valor("Valor Liquido", r05::Liquido, v);
    i.quantidade = double(l.numero("Quantidade", r05::Quantidade)) / double(potencia10(q));
    // The rate is read last, while the quantity's caption is still the one in force.
    if (tributado(i.totalizador) && !icmsTributado(i.totalizador, i.valorLiquido, i.valorIcms))
        l.recusa("Quantidade", r05::Quantidade, "alíquota não numérica");
    return i;
}

}  // namespace pelk::anexos::pafecf
