#include "LinhasPafEcf.h"

#include <QDate>

namespace pelk::anexos::pafecf {

using importacao::leitura::recusar;
using importacao::leitura::soDigitos;

namespace {

using importacao::leitura::Campo;
using importacao::leitura::Campos;
using importacao::leitura::Tipo;

// Positions of the fields that move between the layouts: version 201 first, then 202 to 204.
struct Pos {
    int ini, fim;
};
struct Posicoes {
    Pos v201, v202;
    Pos de(int versao) const { return versao == 201 ? v201 : v202; }
};
// A field of the layouts: the name its caption gives, where each layout has it, how it is read.
struct CampoPaf {
    const char *nome;
    Posicoes pos;
    Tipo tipo = Tipo::NumeroAparado;
    Campo de(int versao) const
    {
        const Pos p = pos.de(versao);
        return Campo{p.ini, p.fim, tipo, nome, true};
    }
};

// The serial is text as read: a line that ends inside it gives what it has.
constexpr CampoPaf Serial{"Nº de fabricação do ECF", {{4, 23}, {4, 23}}, Tipo::TextoComoLido};

namespace r04 {
constexpr Posicoes Cancelado{{123, 123}, {129, 129}};
constexpr CampoPaf Ccf{"Nº CCF", {{47, 52}, {47, 55}}};
constexpr CampoPaf Coo{"Nº COO", {{53, 58}, {56, 64}}};
constexpr CampoPaf Data{"Data Emissão", {{59, 66}, {65, 72}}, Tipo::Texto};
constexpr CampoPaf Bruto{"Valor Bruto", {{67, 80}, {73, 86}}};
constexpr CampoPaf Liquido{"Valor Liquido", {{109, 122}, {115, 128}}};
constexpr CampoPaf TipoDesconto{"Tipo de Desconto", {{94, 94}, {100, 100}}, Tipo::Texto};
constexpr CampoPaf TipoAcrescimo{"Tipo de Acrescimo", {{108, 108}, {114, 114}}, Tipo::Texto};
constexpr CampoPaf Desconto{"Valor do Desconto", {{81, 93}, {87, 99}}};
constexpr CampoPaf Acrescimo{"Valor do Acrescimo", {{95, 107}, {101, 113}}};
constexpr CampoPaf CpfCnpj{"CPF/CNPJ do adquirente", {{178, 191}, {184, 197}}};
}  // namespace r04

namespace r05 {
constexpr Posicoes Cancelado{{231, 231}, {237, 237}};
constexpr CampoPaf Coo{"Nº COO", {{47, 52}, {47, 55}}};
constexpr CampoPaf Ccf{"Nº CCF", {{53, 58}, {56, 64}}};
constexpr CampoPaf NumItem{"Nº Item", {{59, 61}, {65, 67}}};
constexpr CampoPaf Totalizador{"Totalizador", {{224, 230}, {230, 236}}, Tipo::Texto};
constexpr CampoPaf DecimalQuantidade{"Decimal Quantidade", {{267, 267}, {273, 273}}};
constexpr CampoPaf DecimalValor{"Decimal Valor", {{268, 268}, {274, 274}}};
constexpr CampoPaf Liquido{"Valor Liquido", {{210, 223}, {216, 229}}};
constexpr CampoPaf Quantidade{"Quantidade", {{176, 182}, {182, 188}}};
}  // namespace r05

// A coupon or item met before any R01 line has no layout to be read by.
const QString SemR01 = QStringLiteral("Registro R01 (ausente antes desta linha)");

// One line read by its version's layout, through the imports' one field reader.
class Leitor {
public:
    Leitor(const Campos &linha, int versao) : m_l(linha), m_versao(versao) {}

    [[noreturn]] void recusa(const CampoPaf &c, const char *motivo) const
    {
        recusar(importacao::leitura::legenda(c.de(m_versao)), QString::fromUtf8(motivo));
    }
    QStringView texto(const CampoPaf &c) const { return m_l.texto(c.de(m_versao)); }
    qint64 numero(const CampoPaf &c) const { return m_l.numero(c.de(m_versao)); }
    // A number of whole units divided by 10^casas, as money.
    Moeda valor(const CampoPaf &c, int casas) const { return m_l.valor(c.de(m_versao), casas); }

    bool cancelado(const Posicoes &p) const
    {
        const Pos q = p.de(m_versao);
        return m_l.tamanho() >= q.ini && m_l.texto(q.ini, q.ini) == QLatin1String("S");
    }

private:
    const Campos &m_l;
    int m_versao;
};

}  // namespace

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
    const qint64 v = Campos::divisaoPar((liquido < 0 ? -liquido : liquido) * aliquota.toLongLong(), 10000);
    icms = Moeda::deDezMilesimos(liquido < 0 ? -v : v);
    return true;
}

bool tributado(const QString &totalizador)
{
    return totalizador.size() >= 3 && totalizador.at(2) == QLatin1Char('T');
}

}  // namespace

Cupom lerR04(const importacao::leitura::Campos &linha, int versao)
{
    if (!versaoAceita(versao))
        recusar(SemR01, QStringLiteral("sem versão de layout"));
    const Leitor l(linha, versao);
    Cupom c;
    if (l.cancelado(r04::Cancelado)) {
        c.cancelado = true;
        return c;
    }
    c.nFabricacao = l.texto(Serial).toString();
    c.ccf = double(l.numero(r04::Ccf));
    c.coo = double(l.numero(r04::Coo));

    // The table keeps a date: an impossible one is refused here, under its own caption.
    const QStringView data = l.texto(r04::Data);
    const QDate d = soDigitos(data.toString()) ? QDate::fromString(data.toString(), QStringLiteral("yyyyMMdd")) : QDate();
    if (!d.isValid())
        l.recusa(r04::Data, "data inválida");
    c.dataEmissao = d.toString(QStringLiteral("dd/MM/yyyy"));

    c.valorBruto = l.valor(r04::Bruto, 2);
    c.valorLiquido = l.valor(r04::Liquido, 2);
    const bool descontoPercentual = l.texto(r04::TipoDesconto) == QLatin1String("P");
    const bool acrescimoPercentual = l.texto(r04::TipoAcrescimo) == QLatin1String("P");

    // "P": a percentage with two decimals of the gross value; anything else: an amount in cents.
    const auto regra = [&](bool percentual, const CampoPaf &campo) {
        if (!percentual)
            return l.valor(campo, 2);
        const qint64 n = l.numero(campo);
        const __int128 dezMil = Campos::divisaoPar(__int128(c.valorBruto.dezMilesimos()) * n, 10000);
        if (dezMil > Moeda::MaximoDezMilesimos)
            l.recusa(campo, "valor acima do limite");
        return Moeda::deDezMilesimos(qint64(dezMil));
    };
    c.valorDesconto = regra(descontoPercentual, r04::Desconto);
    c.valorAcrescimo = regra(acrescimoPercentual, r04::Acrescimo);
    c.cpfCnpj = double(l.numero(r04::CpfCnpj));
    return c;
}

Item lerR05(const importacao::leitura::Campos &linha, int versao)
{
    if (!versaoAceita(versao))
        recusar(SemR01, QStringLiteral("sem versão de layout"));
    const Leitor l(linha, versao);
    Item i;
    if (l.cancelado(r05::Cancelado)) {
        i.cancelado = true;
        return i;
    }
    i.nFabricacao = l.texto(Serial).toString();
    i.coo = double(l.numero(r05::Coo));
    i.ccf = double(l.numero(r05::Ccf));
    // Three digits: always inside the 16-bit item number.
    i.item = qint16(l.numero(r05::NumItem));
    i.totalizador = l.texto(r05::Totalizador).toString();
    const int q = int(l.numero(r05::DecimalQuantidade));
    const int v = int(l.numero(r05::DecimalValor));
    i.valorLiquido = l.valor(r05::Liquido, v);
    i.quantidade = double(l.numero(r05::Quantidade)) / double(Campos::potencia10(q));
    // The rate is read last, while the quantity's caption is still the one in force.
    if (tributado(i.totalizador) && !icmsTributado(i.totalizador, i.valorLiquido, i.valorIcms))
        l.recusa(r05::Quantidade, "alíquota não numérica");
    return i;
}

}  // namespace pelk::anexos::pafecf
