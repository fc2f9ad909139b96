#pragma once
// Small database fixtures for the assessment: one taxpayer, the header of its declaration and
// the documents the accumulations read, each written with plain SQL.
#include "ApuracaoItens.h"
#include "ExecucaoApuracao.h"
#include "ModPelk.h"
#include "Moeda.h"
#include "PelkTeste.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QtTest>

namespace pelk::teste::apuracao {

using pelk::ChaveDeclaracao;
using pelk::Regime;
using pelk::apuracao::Itens;

// A well-formed IE: "19" + six digits + its check digit.
inline QString ie()
{
    static const QString base = QStringLiteral("19123456");
    return base + QString::number(ModPelk::GenDV(base, 9));
}
inline QString outraIe()
{
    static const QString base = QStringLiteral("19654321");
    return base + QString::number(ModPelk::GenDV(base, 9));
}

inline ChaveDeclaracao chave(const QString &periodo)
{
    const auto k = ChaveDeclaracao::de(ie(), periodo, QStringLiteral("1"));
    if (!k)
        qFatal("not a declaration key: %s", qPrintable(periodo));
    return *k;
}

// An amount as the tests write it, Brazilian style ("1.234,56"); "" is zero.
inline pelk::Moeda br(const QString &t)
{
    return t.isEmpty() ? pelk::Moeda() : *pelk::Moeda::lerBr(t);
}

// The month most of the assessment tables run in.
inline const QString MesTeste = QStringLiteral("201404");

// The regime of a test table's number.
inline Regime regimeN(int n)
{
    const auto r = pelk::regimeDe(n);
    if (!r)
        qFatal("not a regime: %d", n);
    return *r;
}

// One document row. Amounts and flags are SQL literals ("NULL" for an empty column).
struct Doc {
    enum class Tabela { Nota, Transporte, SerieD, Ecf, Situacao };
    Tabela tabela = Tabela::Nota;
    QMap<QString, QString> colunas;
    QString periodo;          // empty: the period of the declaration under test
    QString tipoDeclaracao;   // empty: "1"
    QString inscricao;        // empty: the fixture's IE

    Doc &com(const QString &coluna, const QString &valor) { colunas[coluna] = valor; return *this; }
    // Incoming and outgoing invoices.
    Doc &total(const QString &v) { return com(QStringLiteral("VAL_TOT_NOTA"), v); }
    Doc &icms(const QString &v) { return com(QStringLiteral("VAL_ICMS_CALC"), v); }
    Doc &subst(const QString &v) { return com(QStringLiteral("VAL_ICMS_SUBST"), v); }
    Doc &isentas(const QString &v) { return com(QStringLiteral("VAL_ISENTAS"), v); }
    Doc &outras(const QString &v) { return com(QStringLiteral("VAL_OUTRAS"), v); }
    Doc &base(const QString &v) { return com(QStringLiteral("VAL_BASE_CALCULO"), v); }
    Doc &cancelada(const QString &v)
    {
        return com(tabela == Tabela::Nota ? QStringLiteral("CANCELADA") : QStringLiteral("Cancelada"), v);
    }
    // Another declaration.
    Doc &em(const QString &p) { periodo = p; return *this; }
    Doc &tipo(const QString &t) { tipoDeclaracao = t; return *this; }
    Doc &daIe(const QString &i) { inscricao = i; return *this; }

    void gravar(const QString &periodoPadrao) const;
};

inline Doc nota(const QString &tipo, int cfop, const QString &total)
{
    Doc d;
    d.tabela = Doc::Tabela::Nota;
    d.com(QStringLiteral("TIPO"), QLatin1Char('\'') + tipo + QLatin1Char('\''));
    d.com(QStringLiteral("CFOP"), QString::number(cfop));
    d.com(QStringLiteral("VAL_TOT_NOTA"), total);
    return d;
}
// An incoming invoice: no cancelled flag, as the entry sheet writes none.
inline Doc entrada(int cfop, const QString &total = QStringLiteral("0")) { return nota(QStringLiteral("1"), cfop, total); }
// An outgoing invoice, not cancelled.
inline Doc saida(int cfop, const QString &total = QStringLiteral("0"))
{
    return nota(QStringLiteral("2"), cfop, total).cancelada(QStringLiteral("'0'"));
}
// A transport document: operation '1' entry or '2' exit, freight 1 CIF or 2 FOB, not cancelled.
inline Doc transporte(const QString &operacao, int cfop, int frete = 2)
{
    Doc d;
    d.tabela = Doc::Tabela::Transporte;
    d.com(QStringLiteral("TipoOperacao"), QLatin1Char('\'') + operacao + QLatin1Char('\''));
    d.com(QStringLiteral("CFOP"), QString::number(cfop));
    d.com(QStringLiteral("FRETE"), QString::number(frete));
    d.com(QStringLiteral("Cancelada"), QStringLiteral("'0'"));
    return d;
}
inline Doc serieD(const QString &contabil, const QString &retido)
{
    Doc d;
    d.tabela = Doc::Tabela::SerieD;
    d.com(QStringLiteral("VAL_CONTABIL"), contabil);
    d.com(QStringLiteral("VAL_ICMSRETIDO"), retido);
    return d;
}
// A Z reading's gross sales.
inline Doc ecf(const QString &vendaBruta)
{
    Doc d;
    d.tabela = Doc::Tabela::Ecf;
    d.com(QStringLiteral("VENDABRUTA"), vendaBruta);
    return d;
}
// A tax situation of a Z reading, the code as stored.
inline Doc situacao(const QString &codigo, const QString &valor, const QString &debito = QStringLiteral("0"))
{
    Doc d;
    d.tabela = Doc::Tabela::Situacao;
    d.com(QStringLiteral("SITUACAO"), ModPelk::SqlTexto(codigo));
    d.com(QStringLiteral("VALIMPOSTO"), valor);
    d.com(QStringLiteral("ICMSDebito"), debito);
    return d;
}

using Docs = QList<Doc>;
// Item number → amount as the sheet shows it ("1.234,56").
using Esperado = QMap<int, QString>;

inline int proximoNumero()
{
    static int n = 0;
    return ++n;
}

inline void garantirCabecalho(const QString &inscricao, const QString &periodo, const QString &tipo)
{
    executar(QStringLiteral("INSERT OR IGNORE INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME) "
                            "VALUES (%1, '%2', '%3', '1', '1')")
                 .arg(inscricao, periodo, tipo));
}

inline void Doc::gravar(const QString &periodoPadrao) const
{
    const QString p = periodo.isEmpty() ? periodoPadrao : periodo;
    const QString t = tipoDeclaracao.isEmpty() ? QStringLiteral("1") : tipoDeclaracao;
    const QString i = inscricao.isEmpty() ? ie() : inscricao;
    garantirCabecalho(i, p, t);
    const QString numero = QString::number(proximoNumero());
    QMap<QString, QString> c = colunas;
    c[QStringLiteral("IE")] = i;
    c[QStringLiteral("PERIODO")] = QLatin1Char('\'') + p + QLatin1Char('\'');
    QString tabelaSql;
    switch (tabela) {
    case Tabela::Nota:
        tabelaSql = QStringLiteral("PELK_NOTAS_FISCAIS");
        c[QStringLiteral("TIPO_DECLARACAO")] = QLatin1Char('\'') + t + QLatin1Char('\'');
        c[QStringLiteral("NUM_NOTA")] = numero;
        c[QStringLiteral("MODELO")] = QStringLiteral("'01'");
        c[QStringLiteral("SERIE")] = QStringLiteral("'1'");
        c[QStringLiteral("SUB_SERIE")] = QStringLiteral("'0'");
        c[QStringLiteral("UF_REMET_DEST")] = QStringLiteral("'QX'");
        c[QStringLiteral("CNPJ_REMET_DEST")] = QStringLiteral("'11222333000181'");
        break;
    case Tabela::Transporte:
        tabelaSql = QStringLiteral("PELK_NF_TRANSPORTE");
        c[QStringLiteral("TIPO_DECLARACAO")] = QLatin1Char('\'') + t + QLatin1Char('\'');
        c[QStringLiteral("NUM_NOTA")] = numero;
        c[QStringLiteral("MODELO")] = QStringLiteral("'08'");
        c[QStringLiteral("SERIE")] = QStringLiteral("'1'");
        c[QStringLiteral("SUB_SERIE")] = QStringLiteral("'0'");
        c[QStringLiteral("UF_DESTINATARIO")] = QStringLiteral("'QX'");
        c[QStringLiteral("CNPJ_DESTINATARIO")] = QStringLiteral("'11222333000181'");
        break;
    case Tabela::SerieD:
        tabelaSql = QStringLiteral("PELK_SERIED");
        c[QStringLiteral("TIPO_DECLARACAO")] = QLatin1Char('\'') + t + QLatin1Char('\'');
        c[QStringLiteral("MODELO")] = QStringLiteral("'02'");
        c[QStringLiteral("SERIE")] = QStringLiteral("'D'");
        c[QStringLiteral("SUB_SERIE")] = QStringLiteral("'0'");
        c[QStringLiteral("DATAEMISSAO")] = QStringLiteral("'2014-04-10'");
        c[QStringLiteral("NUMINICIO")] = QLatin1Char('\'') + numero + QLatin1Char('\'');
        c[QStringLiteral("NUMFIM")] = QLatin1Char('\'') + numero + QLatin1Char('\'');
        break;
    case Tabela::Ecf:
    case Tabela::Situacao:
        tabelaSql = tabela == Tabela::Ecf ? QStringLiteral("PELK_ECF") : QStringLiteral("PELK_ECF_Situacao_Tributaria");
        c[QStringLiteral("TIPO")] = QLatin1Char('\'') + t + QLatin1Char('\'');
        c[QStringLiteral("NUMECF")] = numero;
        c[QStringLiteral("DATAEMISSAO")] = QStringLiteral("'2014-04-10'");
        break;
    }
    executar(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(tabelaSql, c.keys().join(QStringLiteral(", ")), c.values().join(QStringLiteral(", "))));
}

inline void gravar(const Docs &docs, const QString &periodo)
{
    for (const Doc &d : docs)
        d.gravar(periodo);
}

// Items as "número=valor" with every decimal kept, so a value not brought to cents shows.
inline QString descrever(const Itens &itens)
{
    QStringList partes;
    for (auto it = itens.begin(); it != itens.end(); ++it)
        partes << QString::number(it.key()) + QLatin1Char('=') + it.value().sql();
    return partes.join(QStringLiteral("; "));
}
// The same of amounts written as the sheet shows them ("1.234,56").
inline QString descrever(const QMap<int, QString> &esperado)
{
    Itens itens;
    for (auto it = esperado.begin(); it != esperado.end(); ++it) {
        const auto v = Moeda::lerBr(it.value());
        if (!v)
            qFatal("amount in a test table is not an amount: %s", qPrintable(it.value()));
        itens.insert(it.key(), *v);
    }
    return descrever(itens);
}
// An optional amount: "" for none.
inline QString descrever(const std::optional<Moeda> &v)
{
    return v ? v->sql() : QString();
}
inline QString descreverBr(const QString &br)
{
    return br.isEmpty() ? QString() : descrever(Moeda::lerBr(br));
}

// Stores an item of the fixture's declaration (amount as invariant text, "1234.56").
inline void guardarItem(const QString &periodo, int numero, const QString &valor)
{
    garantirCabecalho(ie(), periodo, QStringLiteral("1"));
    executar(QStringLiteral("INSERT INTO PELK_Itens_Declaracao (IE, PERIODO, TIPO_DECLARACAO, NUM_ITEM, VAL_ITEM) "
                            "VALUES (%1, '%2', '1', %3, %4)")
                 .arg(ie(), periodo)
                 .arg(numero)
                 .arg(valor));
}

// The run of the fixture's declaration from what is stored.
inline formulario::ResultadoApuracao apurarGuardada(const QString &periodo, Regime regime)
{
    const auto entrada = pelk::apuracao::entradaGuardada(chave(periodo), regime);
    if (!entrada)
        qFatal("the stored declaration could not be read");
    return pelk::apuracao::apurar(*entrada);
}

// Only the items a test table names.
inline Itens restrito(const Itens &itens, const QList<int> &numeros)
{
    Itens r;
    for (int n : numeros)
        r.insert(n, itens.value(n));
    return r;
}

// Fixture lifecycle shared by the test classes: a fresh database for every case, with the taxpayer.
class Base {
protected:
    std::unique_ptr<Ambiente> amb;
    GravadorMensagens &msgs() { return amb->mensagens(); }

    void iniciar() { amb = std::make_unique<Ambiente>(); }
    void novoBanco()
    {
        QVERIFY(amb->abrirBancoNovo());
        executar(QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, NOME, TIPO, KOMR, FecopEspecial) "
                                "VALUES (%1, 'EMPRESA TESTE', '0', '2', '2')")
                     .arg(ie()));
        msgs().limpar();
    }
    void semMensagens()
    {
        QVERIFY2(msgs().mostradas().isEmpty(), qPrintable(msgs().textos().join(QStringLiteral(" | "))));
    }
};

}  // namespace pelk::teste::apuracao

Q_DECLARE_METATYPE(pelk::teste::apuracao::Doc)
