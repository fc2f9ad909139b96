#pragma once
// What the declaration-form tests share: a taxpayer and a declaration in a fresh database, the
// header strip pointing at them, a stand-in main window, and builders and procedures that do no
// more than record that they ran.
#include "Contexto.h"
#include "Dec0003.h"
#include "ExtensoesDec0003.h"
#include "JanelaPrincipal.h"
#include "ModPelk.h"
#include "Moeda.h"
#include "PelkTeste.h"
#include "Servicos.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace pelk {
inline char *toString(const Moeda &m)
{
    return qstrdup(m.sql().toUtf8().constData());
}
}  // namespace pelk

namespace pelk::teste {

inline const QString IE = QStringLiteral("190000001");
inline const QString IEMascarada = QStringLiteral("19.000.000-1");

// The main window as far as the form sees it.
class JanelaFalsa : public JanelaPrincipal {
public:
    void abrirFilha(QWidget *f) override { f->show(); }
    void habilitarBarraFerramentas(bool h) override
    {
        barraHabilitada = h;
        ++trocas;
    }
    QWidget *janela() override { return nullptr; }
    bool barraHabilitada = true;
    int trocas = 0;
};

struct DadosDeclaracao {
    QString periodo = QStringLiteral("05/2014");   // MM/YYYY
    QString regime = QStringLiteral("1");
    QString ecf = QStringLiteral("1");
    QString prestador = QStringLiteral("1");
    QString komr = QStringLiteral("2");
    QString fecop = QStringLiteral("2");
    QString tipo = QStringLiteral("1 - ORIGINAL");
    QString estado = QStringLiteral("0");   // stored ESTADO; "3" read-only
    bool cabecalho = true;                  // the PELK_DECLARACAO row exists
};

inline QString periodoChave(const QString &mmYYYY)
{
    return mmYYYY.right(4) + mmYYYY.left(2);
}

// Clears the declaration tables and the registries, stores the taxpayer and (when asked) the
// header row, and points the header strip at them.
inline void prepararDeclaracao(const DadosDeclaracao &d)
{
    executar(QStringLiteral("DELETE FROM PELK_Itens_Declaracao"));
    executar(QStringLiteral("DELETE FROM PELK_DECLARACAO"));
    executar(QStringLiteral("DELETE FROM PELK_CONTRIBUINTE"));
    try {
        ModPelk::cnnBanco.Execute(
            QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, [CNPJ/CPF], NOME, ECF, PRESTADOR, KOMR, FecopEspecial, TIPO)"
                           " VALUES (?, '11222333000181', 'EMPRESA TESTE', ?, ?, ?, ?, '0')"),
            {IE.toLongLong(), d.ecf, d.prestador, d.komr.isNull() ? QVariant() : QVariant(d.komr), d.fecop});
        if (d.cabecalho)
            ModPelk::cnnBanco.Execute(
                QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME) VALUES (?, ?, ?, ?, ?)"),
                {IE.toLongLong(), periodoChave(d.periodo), d.tipo.left(1), d.estado, d.regime});
    } catch (const Erro &e) {
        QFAIL(qPrintable(e.descricao()));
    }
    definirContribuinte(IE);
    definirDeclaracao(d.periodo, d.tipo);
    Contexto::atual().setTipoTag(d.estado);
    pelk::Contexto::atual().definirRegime(pelk::regimeDe(d.regime));
}

inline QString estadoGuardado()
{
    return valor(QStringLiteral("SELECT ESTADO FROM PELK_DECLARACAO"));
}

inline QString versaoGuardada()
{
    return valor(QStringLiteral("SELECT VersaoApuracao FROM PELK_DECLARACAO"));
}

// The stored item, or nothing.
inline std::optional<Moeda> itemGuardado(int numero)
{
    const QString v = valor(QStringLiteral("SELECT VAL_ITEM FROM PELK_Itens_Declaracao WHERE NUM_ITEM = ")
                            + QString::number(numero));
    if (v.isEmpty())
        return std::nullopt;
    return Moeda::lerInvariante(v);
}

inline void guardarItem(int numero, const QString &valorInvariante, const QString &periodo = QString())
{
    const QString p = periodo.isEmpty() ? Contexto::atual().periodoAberto()->chave() : periodo;
    executar(QStringLiteral("INSERT INTO PELK_Itens_Declaracao (IE, PERIODO, TIPO_DECLARACAO, NUM_ITEM, VAL_ITEM) "
                            "VALUES (%1, '%2', '1', %3, %4)")
                 .arg(IE, p)
                 .arg(numero)
                 .arg(valorInvariante));
}

inline int quantidadeItens()
{
    return contar(QStringLiteral("SELECT count(*) FROM PELK_Itens_Declaracao"));
}

// The log of the procedures that ran, with their arguments ("Confirmar_Tab_09(9)").
struct Registro {
    QStringList chamadas;
    void limpar() { chamadas.clear(); }
};

// A stand-in for the assessment run: it logs "Apuracao(Completa)", "Apuracao(ImpostoDevido)" or
// "Apuracao(ZerarSimples)", keeps the input it was handed, reports the progress values given and
// answers `resultado`.
struct ApuracaoFalsa {
    QList<formulario::EntradaApuracao> entradas;
    formulario::ResultadoApuracao resultado;
    QList<int> progresso;
};

inline QString nomeAlcance(formulario::AlcanceApuracao a)
{
    switch (a) {
    case formulario::AlcanceApuracao::Completa:
        return QStringLiteral("Completa");
    case formulario::AlcanceApuracao::ImpostoDevido:
        return QStringLiteral("ImpostoDevido");
    case formulario::AlcanceApuracao::ZerarSimples:
        return QStringLiteral("ZerarSimples");
    }
    return QString();
}

inline void registrarApuracaoFalsa(Registro &log, ApuracaoFalsa &falsa)
{
    formulario::registrarApuracao(
        [&log, &falsa](const formulario::EntradaApuracao &e, const std::function<void(int)> &progresso) {
            log.chamadas << QStringLiteral("Apuracao(%1)").arg(nomeAlcance(e.alcance));
            falsa.entradas << e;
            for (int p : falsa.progresso)
                progresso(p);
            return falsa.resultado;
        });
}

// A stand-in for the payments sheet's lines: `linhas` lines held, what was paid on them, every
// hand-over it got (merged per cell in `mostrado`), the locks asked for and the sheet's entries.
struct QuadroFalso {
    int linhas = 15;
    QMap<int, Moeda> recolhido;
    formulario::ValoresLinhas mostrado;
    QList<formulario::ValoresLinhas> entregas;
    QList<bool> habilitar;
    int aberturas = 0;

    // The amount a cell shows ("" when empty: emptied, or nothing handed over to a fresh line).
    QString celula(int linha, int coluna) const
    {
        const std::optional<Moeda> v = mostrado.value(linha).value(coluna);
        return v ? v->padrao() : QString();
    }
};

// Registers the stand-in (limparRegistrosDec0003 forgets it); the quadro outlives the forms.
inline void registrarQuadroFalso(QuadroFalso &q)
{
    formulario::QuadroRecolhimentoFormulario r;
    r.recolhido = [&q](formulario::Dec0003 &, int linha) -> std::optional<Moeda> {
        if (linha < 1 || linha > q.linhas)
            return std::nullopt;
        return q.recolhido.value(linha);
    };
    r.mostrar = [&q](formulario::Dec0003 &, const formulario::ValoresLinhas &v) {
        q.entregas << v;
        for (auto l = v.cbegin(); l != v.cend(); ++l)
            for (auto c = l.value().cbegin(); c != l.value().cend(); ++c)
                q.mostrado[l.key()][c.key()] = c.value();
    };
    r.habilitar = [&q](formulario::Dec0003 &, bool h) { q.habilitar << h; };
    r.aberta = [&q](formulario::Dec0003 &) { ++q.aberturas; };
    formulario::registrarQuadroRecolhimento(std::move(r));
}

// Registers a procedure that logs itself and answers `resultado`.
// A case's spy or stand-in replaces whatever was registered before (an empty one only removes).
inline void substituirProcedimento(const QString &nome, formulario::Procedimento p)
{
    formulario::removerProcedimento(nome);
    if (p)
        formulario::registrarProcedimento(nome, std::move(p));
}

// The procedures of the plugged sheets that the case left unregistered do nothing, and so does
// the assessment run of a plugged assessment sheet (a real subsystem registers them with its
// sheet).
inline void completarProcedimentos()
{
    for (int ficha = 0; ficha < formulario::QuantidadeFichas; ++ficha) {
        if (!formulario::fichaRegistrada(ficha))
            continue;
        for (const QString &nome : formulario::procedimentosDaFicha(ficha))
            if (!formulario::procedimentoRegistrado(nome))
                formulario::registrarProcedimento(nome, [](formulario::Dec0003 &, const QVariant &) { return true; });
    }
    if (formulario::fichaRegistrada(formulario::FichaApuracao) && !formulario::apuracaoRegistrada())
        formulario::registrarApuracao(
            [](const formulario::EntradaApuracao &, const std::function<void(int)> &) { return formulario::ResultadoApuracao(); });
}

inline void registrarEspiao(Registro &log, const QString &nome, bool resultado = true)
{
    substituirProcedimento(nome, [&log, nome, resultado](formulario::Dec0003 &, const QVariant &arg) {
        log.chamadas.append(arg.isValid() ? nome + QLatin1Char('(') + arg.toString() + QLatin1Char(')') : nome);
        return resultado;
    });
}

// A builder that puts one widget of each name in its page (group boxes for "Frame…"/"fme…",
// text boxes otherwise) and the shared controls given.
inline formulario::ConstrutorFicha construtor(
    const QStringList &nomes, std::function<QList<QWidget *>(formulario::Dec0003 &)> compartilhados = {})
{
    return [nomes, compartilhados](formulario::Dec0003 &f, QWidget *pagina) {
        auto *l = new QVBoxLayout(pagina);
        for (const QString &n : nomes) {
            QWidget *w = nullptr;
            if (n.startsWith(QLatin1String("Frame")) || n.startsWith(QLatin1String("fme")))
                w = new QGroupBox(n, pagina);
            else if (n.startsWith(QLatin1String("lbl")))
                w = new QLabel(n, pagina);
            else if (n.startsWith(QLatin1String("Command")) || n.startsWith(QLatin1String("Cmd")))
                w = new QPushButton(n, pagina);
            else if (n.startsWith(QLatin1String("cmb")) || n.startsWith(QLatin1String("Cmb")))
                w = new QComboBox(pagina);
            else
                w = new QLineEdit(pagina);
            w->setObjectName(n);
            l->addWidget(w);
        }
        if (compartilhados)
            for (QWidget *w : compartilhados(f))
                l->addWidget(w);
    };
}

// A form loaded for the current declaration (deleted with the pointer).
inline std::unique_ptr<formulario::Dec0003> abrirFormulario()
{
    completarProcedimentos();
    auto f = std::make_unique<formulario::Dec0003>();
    f->Form_Load();
    return f;
}

}  // namespace pelk::teste
