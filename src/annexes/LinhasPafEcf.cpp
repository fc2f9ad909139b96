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

Moeda emMoeda(__int128 dezMilesimos, const QString &campo)
{
    if (dezMilesimos > Moeda::MaximoDezMilesimos)
        recusar(campo, QStringLiteral("valor acima do limite"));
    return Moeda::deDezMilesimos(qint64(dezMilesimos));
}

__int128 potencia10(int n)
{
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// One line of fixed-width fields. A field must lie wholly inside the line: a line that ends early
// would otherwise hand a cut number on as a smaller one.
class Leitor {
public:
    Leitor(const QString &linha, int versao) : m_l(linha), m_versao(versao) {}

    QString caption(const char *nome, const Posicoes &p) const
    {
        const Pos q = p.de(m_versao);
        return legenda(nome, q.ini, q.fim);
    }
    QString texto(Pos p) const { return m_l.mid(p.ini - 1, p.fim - p.ini + 1); }
    QString texto(const Posicoes &p) const { return texto(p.de(m_versao)); }

    QString presente(const Posicoes &p, const QString &campo) const
    {
        const Pos q = p.de(m_versao);
        if (m_l.size() < q.fim)
            recusar(campo, QStringLiteral("linha termina antes do campo"));
        return texto(q);
    }

    // Digits, blanks around them allowed; blank or anything else refuses.
    qint64 numero(const Posicoes &p, const QString &campo) const
    {
        const QString t = presente(p, campo).trimmed();
        if (!soDigitos(t))
            recusar(campo, QStringLiteral("não numérico"));
        return t.toLongLong();
    }

    // A number of whole units divided by 10^casas, as money.
    Moeda valor(const Posicoes &p, int casas, const QString &campo) const
    {
        const __int128 n = numero(p, campo);
        const __int128 dezMil = casas <= 4 ? n * potencia10(4 - casas) : divisaoPar(n, potencia10(casas - 4));
        return emMoeda(dezMil, campo);
    }

    bool cancelado(const Posicoes &p) const { return texto(p) == QLatin1String("S"); }

private:
    QString m_l;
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

Moeda icmsDoTotalizador(const QString &totalizador, Moeda valorLiquido, const QString &campo)
{
    if (totalizador.mid(2, 1) != QLatin1String("T"))
        return Moeda();
    const QString aliquota = totalizador.mid(3, 4).trimmed();
    if (!soDigitos(aliquota))
        recusar(campo, QStringLiteral("alíquota não numérica"));
    // Rate in hundredths of a percent: the ICMS is net × rate / 10000 (a rate is at most 99.99%,
    // so the result stays inside the net value's range).
    const __int128 liquido = valorLiquido.dezMilesimos();
    const qint64 icms = divisaoPar((liquido < 0 ? -liquido : liquido) * aliquota.toLongLong(), 10000);
    return Moeda::deDezMilesimos(liquido < 0 ? -icms : icms);
}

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
    c.ccf = double(l.numero(r04::Ccf, l.caption("Nº CCF", r04::Ccf)));
    c.coo = double(l.numero(r04::Coo, l.caption("Nº COO", r04::Coo)));

    const QString campoData = l.caption("Data Emissão", r04::Data);
    const QString data = l.presente(r04::Data, campoData);
    // The table keeps a date: an impossible one is refused here, under its own caption.
    const QDate d = soDigitos(data) ? QDate::fromString(data, QStringLiteral("yyyyMMdd")) : QDate();
    if (!d.isValid())
        recusar(campoData, QStringLiteral("data inválida"));
    c.dataEmissao = d.toString(QStringLiteral("dd/MM/yyyy"));

    c.valorBruto = l.valor(r04::Bruto, 2, l.caption("Valor Bruto", r04::Bruto));
    c.valorLiquido = l.valor(r04::Liquido, 2, l.caption("Valor Liquido", r04::Liquido));
    const QString tipoDesconto = l.presente(r04::TipoDesconto, l.caption("Tipo de Desconto", r04::TipoDesconto));
    const QString tipoAcrescimo =
        l.presente(r04::TipoAcrescimo, l.caption("Tipo de Acrescimo", r04::TipoAcrescimo));

    // "P": a percentage with two decimals of the gross value; anything else: an amount in cents.
    const auto regra = [&](const QString &tipo, const Posicoes &p, const char *nome) {
        const QString campo = l.caption(nome, p);
        const qint64 n = l.numero(p, campo);
        if (tipo == QLatin1String("P"))
            return emMoeda(divisaoPar(__int128(c.valorBruto.dezMilesimos()) * n, 10000), campo);
        return emMoeda(__int128(n) * 100, campo);
    };
    c.valorDesconto = regra(tipoDesconto, r04::Desconto, "Valor do Desconto");
    c.valorAcrescimo = regra(tipoAcrescimo, r04::Acrescimo, "Valor do Acrescimo");
    c.cpfCnpj = double(l.numero(r04::CpfCnpj, l.caption("CPF/CNPJ do adquirente", r04::CpfCnpj)));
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
    i.coo = double(l.numero(r05::Coo, l.caption("Nº COO", r05::Coo)));
    i.ccf = double(l.numero(r05::Ccf, l.caption("Nº CCF", r05::Ccf)));
    // Three digits: always inside the 16-bit item number.
    i.item = qint16(l.numero(r05::NumItem, l.caption("Nº Item", r05::NumItem)));
    i.totalizador = l.presente(r05::Totalizador, l.caption("Totalizador", r05::Totalizador));
    const int q = int(l.numero(r05::DecimalQuantidade, l.caption("Decimal Quantidade", r05::DecimalQuantidade)));
    const int v = int(l.numero(r05::DecimalValor, l.caption("Decimal Valor", r05::DecimalValor)));
    i.valorLiquido = l.valor(r05::Liquido, v, l.caption("Valor Liquido", r05::Liquido));
    const QString campoQuantidade = l.caption("Quantidade", r05::Quantidade);
    i.quantidade = double(l.numero(r05::Quantidade, campoQuantidade)) / double(potencia10(q));
    // The rate is read last, while the quantity's caption is still the one in force.
    i.valorIcms = icmsDoTotalizador(i.totalizador, i.valorLiquido, campoQuantidade);
    return i;
}

}  // namespace pelk::anexos::pafecf
