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
#include <QPointer>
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

// A procedure the form calls, as the cases name it: its name (what the logs hold), its sheet
// (-1: none in particular), whether it is given a number, and how to put a stand-in in its place.
struct Procedimento {
    QString nome;
    int ficha = -1;
    bool comNumero = false;
    // Puts `p` in the place of what its subsystem registered (an empty one only removes); `p`
    // gets the number the procedure is given (0 when it is given none).
    std::function<void(std::function<bool(formulario::Dec0003 &, int)> p)> substituir;
    std::function<bool()> registrado;
    operator QString() const { return nome; }
};

// The set P as registered, with its member `membro` replaced by `p`.
template <class P, class F>
void substituirMembro(F P::*membro, F p)
{
    const P *atual = formulario::procedimentosLigados<P>();
    P novo = atual ? *atual : P();
    novo.*membro = std::move(p);
    formulario::desligarProcedimentos<P>();
    formulario::ligarProcedimentos(std::move(novo));
}

template <class P>
Procedimento procedimento(formulario::Acao P::*membro, const char *nome, int ficha)
{
    return {QString::fromLatin1(nome), ficha, false,
            [membro](std::function<bool(formulario::Dec0003 &, int)> p) {
                substituirMembro(membro, p ? formulario::Acao([p](formulario::Dec0003 &f) { return p(f, 0); })
                                           : formulario::Acao());
            },
            [membro] {
                const P *atual = formulario::procedimentosLigados<P>();
                return atual && bool(atual->*membro);
            }};
}

template <class P>
Procedimento procedimento(formulario::AcaoComNumero P::*membro, const char *nome, int ficha)
{
    return {QString::fromLatin1(nome), ficha, true,
            [membro](std::function<bool(formulario::Dec0003 &, int)> p) { substituirMembro(membro, formulario::AcaoComNumero(p)); },
            [membro] {
                const P *atual = formulario::procedimentosLigados<P>();
                return atual && bool(atual->*membro);
            }};
}

// Every procedure the form calls.
namespace procedimentos {
#define PROCEDIMENTO(P, nome, ficha) \
    inline const Procedimento nome = procedimento(&formulario::P::nome, #nome, formulario::ficha);
PROCEDIMENTO(ProcedimentosDocumentos, Carrega_List_Notas, FichaEntradas)
PROCEDIMENTO(ProcedimentosDocumentos, Carrega_List_SerieD, FichaTaloes)
PROCEDIMENTO(ProcedimentosDocumentos, Carrega_List_ECF, FichaECF)
PROCEDIMENTO(ProcedimentosDocumentos, Carrega_List_Notas_Trans, FichaTransporte)
PROCEDIMENTO(ProcedimentosDocumentos, Carrega_List_Servicos, FichaIntermunicipal)
PROCEDIMENTO(ProcedimentosDocumentos, Confirmar_Tab_01, FichaEntradas)
PROCEDIMENTO(ProcedimentosDocumentos, Confirmar_Tab_02, FichaSaidas)
PROCEDIMENTO(ProcedimentosDocumentos, Confirmar_Tab_03, FichaTaloes)
PROCEDIMENTO(ProcedimentosDocumentos, Confirmar_Tab_04, FichaECF)
PROCEDIMENTO(ProcedimentosDocumentos, Confirmar_Tab_05, FichaTransporte)
PROCEDIMENTO(ProcedimentosDocumentos, Confirmar_Tab_06, FichaIntermunicipal)
PROCEDIMENTO(ProcedimentosApuracao, Carrega_Grade_Ocorrencias, FichaApuracao)
PROCEDIMENTO(ProcedimentosApuracao, Busca_Valores_Tab_07, FichaApuracao)
PROCEDIMENTO(ProcedimentosApuracao, Interface_FichaApuracao, FichaApuracao)
PROCEDIMENTO(ProcedimentosApuracao, Confirmar_Tab_07, FichaApuracao)
PROCEDIMENTO(ProcedimentosApuracao, Acumular_CreditosEntradas, FichaApuracao)
PROCEDIMENTO(ProcedimentosIncentivo, Carrega_Grade_IncentivoFiscal, FichaIncentivo)
PROCEDIMENTO(ProcedimentosIncentivo, Busca_Valores_Tab_10, FichaIncentivo)
PROCEDIMENTO(ProcedimentosIncentivo, Acumular_Faturamento_Producao, FichaIncentivo)
PROCEDIMENTO(ProcedimentosIncentivo, Acumular_IncentivoFiscal, FichaIncentivo)
PROCEDIMENTO(ProcedimentosIncentivo, Confirmar_Tab_10, FichaIncentivo)
PROCEDIMENTO(ProcedimentosIncentivo, Deletar_KOMR, FichaIncentivo)
PROCEDIMENTO(ProcedimentosRecolhimento, Carrega_Grade_Recolhimento, FichaRecolhimento)
PROCEDIMENTO(ProcedimentosRecolhimento, Busca_Valores_Tab_09, FichaRecolhimento)
PROCEDIMENTO(ProcedimentosRecolhimento, Calcula_Recolhimento_Devido, FichaRecolhimento)
PROCEDIMENTO(ProcedimentosRecolhimento, Excluir_Recolhimento, FichaRecolhimento)
PROCEDIMENTO(ProcedimentosRecolhimento, Confirmar_Tab_09, FichaRecolhimento)
#undef PROCEDIMENTO
// Of no sheet in particular: they get the sheet's index.
inline const Procedimento Excluir = procedimento(&formulario::ProcedimentosDocumentos::Excluir, "Excluir", -1);
inline const Procedimento Limpar_Tela =
    procedimento(&formulario::ProcedimentosDocumentos::Limpar_Tela, "Limpar_Tela", -1);

inline QList<Procedimento> todos()
{
    return {Carrega_List_Notas, Carrega_List_SerieD, Carrega_List_ECF, Carrega_List_Notas_Trans,
            Carrega_List_Servicos, Confirmar_Tab_01, Confirmar_Tab_02, Confirmar_Tab_03, Confirmar_Tab_04,
            Confirmar_Tab_05, Confirmar_Tab_06, Excluir, Limpar_Tela, Carrega_Grade_Ocorrencias,
            Busca_Valores_Tab_07, Interface_FichaApuracao, Confirmar_Tab_07, Acumular_CreditosEntradas,
            Carrega_Grade_IncentivoFiscal, Busca_Valores_Tab_10, Acumular_Faturamento_Producao,
            Acumular_IncentivoFiscal, Confirmar_Tab_10, Deletar_KOMR, Carrega_Grade_Recolhimento,
            Busca_Valores_Tab_09, Calcula_Recolhimento_Devido, Excluir_Recolhimento, Confirmar_Tab_09};
}
}  // namespace procedimentos

// A case's spy or stand-in replaces whatever was registered before (an empty one only removes).
inline void substituirProcedimento(const Procedimento &procedimento, std::function<bool(formulario::Dec0003 &, int)> p)
{
    procedimento.substituir(std::move(p));
}
inline void substituirProcedimento(const Procedimento &procedimento, std::function<bool(formulario::Dec0003 &)> p)
{
    procedimento.substituir(p ? [p](formulario::Dec0003 &f, int) { return p(f); }
                              : std::function<bool(formulario::Dec0003 &, int)>());
}

// The procedures of the plugged sheets that the case left unregistered do nothing, and so does
// the assessment run of a plugged assessment sheet (a real subsystem registers them with its
// sheet).
inline void completarProcedimentos()
{
    for (const Procedimento &p : procedimentos::todos())
        if (p.ficha >= 0 && formulario::fichaRegistrada(p.ficha) && !p.registrado())
            substituirProcedimento(p, [](formulario::Dec0003 &) { return true; });
    if (formulario::fichaRegistrada(formulario::FichaApuracao) && !formulario::apuracaoRegistrada())
        formulario::registrarApuracao(
            [](const formulario::EntradaApuracao &, const std::function<void(int)> &) { return formulario::ResultadoApuracao(); });
}

// Registers a procedure that logs itself (with the number it is given) and answers `resultado`.
inline void registrarEspiao(Registro &log, const Procedimento &procedimento, bool resultado = true)
{
    const QString nome = procedimento.nome;
    const bool comNumero = procedimento.comNumero;
    substituirProcedimento(procedimento, [&log, nome, comNumero, resultado](formulario::Dec0003 &, int numero) {
        log.chamadas.append(comNumero ? nome + QLatin1Char('(') + QString::number(numero) + QLatin1Char(')') : nome);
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

// What a fake sheet hands the form (formulario::InterfaceFicha), by its widgets' names.
struct NomesInterface {
    QStringList bloqueados;
    QString primeiroCampo;
    QString botaoCfop, caixaCfop, descricaoCfop;
    // The incentive sheet's captions and boxes, "lblIncentivoFiscal(n)" and "txtIncentivoFiscal(n)".
    bool incentivo = false;
    // What the summary copies: the captions it names and the boxes "Txt_Item_011", "…023", "…024".
    bool resumo = false;

    static NomesInterface travando(const QStringList &bloqueados, const QString &primeiroCampo = QString())
    {
        NomesInterface n;
        n.bloqueados = bloqueados;
        n.primeiroCampo = primeiroCampo;
        return n;
    }
    static NomesInterface seletorCfop(const QString &botao, const QString &caixa, const QString &descricao)
    {
        NomesInterface n;
        n.botaoCfop = botao;
        n.caixaCfop = caixa;
        n.descricaoCfop = descricao;
        return n;
    }
};

// The builder given, then the hand-over of the widgets named.
inline formulario::ConstrutorFicha entregando(int ficha, formulario::ConstrutorFicha construir, NomesInterface nomes)
{
    return [ficha, construir, nomes](formulario::Dec0003 &f, QWidget *pagina) {
        construir(f, pagina);
        auto achar = [pagina](const QString &nome) {
            return nome.isEmpty() ? nullptr : pagina->findChild<QWidget *>(nome);
        };
        formulario::InterfaceFicha interface;
        for (const QString &n : nomes.bloqueados)
            interface.bloqueados.append(achar(n));
        interface.primeiroCampo = achar(nomes.primeiroCampo);
        interface.botaoCfop = qobject_cast<QAbstractButton *>(achar(nomes.botaoCfop));
        QPointer<QLineEdit> codigo = qobject_cast<QLineEdit *>(achar(nomes.caixaCfop));
        QPointer<QLineEdit> descricao = qobject_cast<QLineEdit *>(achar(nomes.descricaoCfop));
        if (codigo)
            interface.escolherCfop = [codigo, descricao](const QString &cfop, const QString &texto) {
                codigo->setText(cfop);
                if (descricao)
                    descricao->setText(texto);
            };
        if (nomes.incentivo) {
            auto texto = [achar](const QString &nome) {
                return [rotulo = QPointer<QLabel>(qobject_cast<QLabel *>(achar(nome)))](const QString &t) {
                    if (rotulo)
                        rotulo->setText(t);
                };
            };
            interface.legendaTotal = texto(QStringLiteral("lblIncentivoFiscal(310)"));
            interface.notaLei = texto(QStringLiteral("lblIncentivoFiscal(0)"));
            interface.mostrarItem = [pagina = QPointer<QWidget>(pagina)](int item, bool visivel) {
                for (const QString &n : {QStringLiteral("lblIncentivoFiscal(%1)"), QStringLiteral("txtIncentivoFiscal(%1)")})
                    if (QWidget *w = pagina ? pagina->findChild<QWidget *>(n.arg(item)) : nullptr)
                        w->setVisible(visivel);
            };
        }
        if (nomes.resumo)
            interface.paraResumo = [pagina = QPointer<QWidget>(pagina)](formulario::FichaParaResumo &resumo) {
                for (const auto &par : formulario::legendasCopiadasResumo())
                    if (auto *l = pagina->findChild<QLabel *>(par.second))
                        resumo.legendas.insert(par.second, l->text());
                resumo.item011 = pagina->findChild<QLineEdit *>(QStringLiteral("Txt_Item_011"))->text();
                resumo.item023 = pagina->findChild<QLineEdit *>(QStringLiteral("Txt_Item_023"))->text();
                resumo.item024 = pagina->findChild<QLineEdit *>(QStringLiteral("Txt_Item_024"))->text();
            };
        f.entregarFicha(ficha, std::move(interface));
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
