/*
 * Scale benchmark. It builds an office database of N taxpayers, a database holding only the
 * measured declaration, and one where every taxpayer has only the measured month. Each task from
 * `tarefas` is timed on a small side and on the office, alternating within each round. The best
 * time of each side is kept, and their ratio is judged against `Meta`. Each `Lado` points HOME at
 * a folder of its own holding the database: `entrar` runs before every measure and `sair` after
 * it. Message boxes are answered by `Respostas`, and any failure is thrown as `Falha` and caught
 * per task in `executar`. The exit code is 1 when any task missed its goal or could not be
 * measured.
 */
#include "Escala.h"

#include "BancoInteiro.h"
#include "Anexos.h"
#include "CadeiaVerificacoes.h"
#include "ChaveDeclaracao.h"
#include "Config.h"
#include "Contexto.h"
#include "CopiaRetificadora.h"
#include "DEC0002.h"
#include "Dec0003.h"
#include "Dec0004.h"
#include "EmiteDar.h"
#include "Escritorio.h"
#include "ExclusaoDeclaracao.h"
#include "ExecucaoApuracao.h"
#include "ExtensoesDec0003.h"
#include "FichaApuracao.h"
#include "ImportacaoDeclaracao.h"
#include "ImportacaoSintegra.h"
#include "IncentivoECreditos.h"
#include "ListView.h"
#include "ListasDocumentos.h"
#include "MDIPELK.h"
#include "Mensagens.h"
#include "ModPelk.h"
#include "Moeda.h"
#include "NomesServicos.h"
#include "PELK_Arquivo.h"
#include "PortoesAnexos.h"
#include "RegistroEcfIntermunicipais.h"
#include "RegistroListagens.h"
#include "RegistroLivrosNotas.h"
#include "RptICMS.h"
#include "Servicos.h"
#include "Shell.h"
#include "Visualizador.h"
#include "dec0020.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <unistd.h>

namespace pelk::escala {

namespace {

// The declaration measured: a taxpayer in the middle of the office, a month after the annexes
// began; the imports land in the month after the office's last.
constexpr int PeriodoMedido = 202007;
// The same month as `PeriodoMedido`, in the form the declaration list's period box takes.
const QString PeriodoExibido = QStringLiteral("07/2020");
constexpr int PeriodoImportado = 202501;
// The office's time may be at most 1.2 times the small side's. The tenth's peaks are judged by
// their own limits.
constexpr double Meta = 1.2;

// Every box is answered as the user who goes on would (Sim, Ok); the texts are kept, so that a
// task that stopped at one says which.
class Respostas : public ServicoMensagens {
public:
    // Yes/no questions get Sim, boxes offering a retry get Cancelar, and every other box gets Ok.
    // Each text is recorded before answering.
    Resposta mostrar(const Mensagem &m) override
    {
        textos << m.texto;
        switch (m.botoes) {
        case Botoes::SimNao:
        case Botoes::SimNaoCancelar:
            return Resposta::Sim;
        case Botoes::RepetirCancelar:
        case Botoes::AbortarRepetirIgnorar:
            return Resposta::Cancelar;
        default:
            return Resposta::Ok;
        }
    }
    [[noreturn]] void encerrar(int codigo) override { std::exit(codigo); }
    QStringList textos;
};
// Set in `executar`, so that `falhar` can cite the last box shown.
Respostas *g_respostas = nullptr;

// A task that could not be done: its line says why instead of a time.
struct Falha {
    QString motivo;
};
// The `Falha` is caught in `executar`'s task loop, which ends that task's rounds. The last box
// text is cut to 120 characters.
[[noreturn]] void falhar(const QString &motivo)
{
    const QString caixa = g_respostas && !g_respostas->textos.isEmpty()
                              ? QStringLiteral(" (última mensagem: %1)").arg(g_respostas->textos.last().left(120))
                              : QString();
    throw Falha{motivo + caixa};
}

// Polls `pronto`, handling events in slices of up to 5 ms, and fails once more than `limiteMs` has
// passed. The default is 60 s.
void esperar(const std::function<bool()> &pronto, int limiteMs = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!pronto()) {
        if (t.elapsed() > limiteMs)
            falhar(QStringLiteral("a janela não apareceu"));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// One side of the comparison: a data folder of its own holding the database (a hard link to the
// generated file, so the office's gigabytes are not copied; the tasks leave it as they found it).
class Lado {
public:
    // The temporary folder sits beside the generated database, so the hard link made in `entrar`
    // stays on the same filesystem, as hard links require.
    Lado(const QString &banco, const QString &rotulo) : m_banco(banco), rotulo(rotulo),
        m_home(QFileInfo(banco).absolutePath() + QStringLiteral("/lado-XXXXXX"))
    {
    }
    // The data folder made current, the database in it; opened through the program's own start-up
    // upkeep unless the task opens it itself.
    void entrar(bool abrir)
    {
        // With the XDG variables unset, Qt's standard locations on Linux fall back to HOME. The
        // data folder and the settings therefore resolve inside this side's folder.
        qputenv("HOME", m_home.path().toUtf8());
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        reiniciarConfiguracao();
        const QString destino = caminhoBanco();
        // The folder outlives the rounds, so after the first entry the link already exists. If
        // linking fails, the file is copied instead.
        if (!QFileInfo::exists(destino)
            && ::link(QFile::encodeName(m_banco).constData(), QFile::encodeName(destino).constData()) != 0
            && !QFile::copy(m_banco, destino))
            falhar(QStringLiteral("o banco não foi posto na pasta de dados"));
        // This setting is written again on every entry, after the configuration has been reset.
        gravarConfiguracao(chaves::CodigoOrgaoArrecadacao, QStringLiteral("0123"));
        if (abrir) {
            // This is the same start-up upkeep the program runs, in the same order, before a task
            // is timed.
            if (!ModPelk::AbreBd())
                falhar(QStringLiteral("o banco não abriu"));
            ModPelk::Corrige_Banco();
            ModPelk::AtualizarTabelaDominio();
            ModPelk::AtualizaTabelaDeDados();
            ModPelk::CriarEstruturaAnexos();
        }
    }
    void sair()
    {
        // A window may own another: each deleted only while it is still there. A window with a
        // parent (a combo box's popup, a dialog on a form) goes with its parent, which still
        // refers to it while it is destroyed.
        QList<QPointer<QWidget>> janelas;
        // Only windows without a parent are deleted, and they are held as `QPointer`. A window
        // already destroyed along with an earlier one is then null, and deleting null does
        // nothing.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!w->parentWidget())
                janelas << w;
        for (const QPointer<QWidget> &w : std::as_const(janelas))
            delete w.data();
        // Objects queued with `deleteLater` are destroyed now rather than during the next side's
        // run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        Contexto::atual().limpar();
        // The connection is closed, so the next side's `entrar` opens its own database.
        ModPelk::cnnBanco.Close();
        reiniciarConfiguracao();
    }

private:
    QString m_banco;

public:
    // Names the side in result lines and in failure reasons.
    QString rotulo;

private:
    // The folder and its link are removed when the `Lado` is destroyed, at the end of `executar`.
    QTemporaryDir m_home;
};

// With PELK_ESCALA_PERFIL set, the time of each statement the engine runs, summed by its text,
// so that a task that misses its goal shows which statement grew with the office.
QHash<QString, double> g_perfil;

// This is the SQLITE_TRACE_PROFILE callback: the third argument is the statement, and the fourth
// points to its run time in nanoseconds. Times are summed by the statement's unexpanded text, so
// every run of the same statement adds to one entry.
int anotarPerfil(unsigned, void *, void *comando, void *nanossegundos)
{
    g_perfil[QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(comando)))] +=
        double(*static_cast<sqlite3_int64 *>(nanossegundos)) / 1e9;
    return 0;
}

// Has the signature of an automatic extension, so every connection opened after it is registered
// gets the profile trace.
int instalarPerfil(sqlite3 *db, char **, const void *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, &anotarPerfil, nullptr);
    return SQLITE_OK;
}

// Ranks statements by how much more time they took on the large side than on the small one, and
// prints the top six to stderr. A statement seen only on the small side is not listed.
void mostrarPerfil(const QString &tarefa, const QHash<QString, double> &pequeno, const QHash<QString, double> &grande)
{
    QList<QPair<double, QString>> v;
    for (auto it = grande.cbegin(); it != grande.cend(); ++it)
        v << qMakePair(it.value() - pequeno.value(it.key()), it.key());
    std::sort(v.begin(), v.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::fprintf(stderr, "perfil: %s\n", qPrintable(tarefa));
    for (int i = 0; i < std::min<qsizetype>(6, v.size()); ++i)
        std::fprintf(stderr, "  +%.2f ms (%.2f contra %.2f): %s\n", v[i].first * 1000, grande.value(v[i].second) * 1000,
                     pequeno.value(v[i].second) * 1000, qPrintable(v[i].second.simplified().left(300)));
}

double segundos(const std::function<void()> &trabalho)
{
    QElapsedTimer t;
    t.start();
    trabalho();
    return double(t.nsecsElapsed()) / 1e9;
}

// The measured taxpayer's registration number, chosen in `executar` from the middle of the office.
qint64 g_ie = 0;

ChaveDeclaracao chave(int periodo = PeriodoMedido, TipoDeclaracao tipo = TipoDeclaracao::Original)
{
    return {g_ie, *Periodo::deNumero(periodo), tipo};
}

// Sets up the context as if the measured declaration were open, for tasks that do not open its
// form.
void definirDeclaracao()
{
    Contexto::atual().limpar();
    Contexto::atual().definirContribuinte(g_ie, QStringLiteral("EMPRESA TESTE"));
    Contexto::atual().definirDeclaracao(*Periodo::deNumero(PeriodoMedido), TipoDeclaracao::Original);
    Contexto::atual().setTipoTag(QStringLiteral("0"));
    Contexto::atual().definirRegime(Regime::Normal);
}

// The taxpayer's declaration list, as the main window opens it.
Dec0004 *abrirLista()
{
    Contexto::atual().limpar();
    Contexto::atual().definirContribuinte(g_ie, QStringLiteral("EMPRESA TESTE"));
    if (!servicos::executar(servicos::nomes::ListaDeclaracoes) || !Dec0004::instancia())
        falhar(QStringLiteral("a lista de declarações não abriu"));
    return Dec0004::instancia();
}

// The declaration opened from its list with "Editar Declaração": the form with every sheet's list
// filled.
formulario::Dec0003 *abrirDeclaracao(Dec0004 *lista)
{
    auto *regime = lista->findChild<QComboBox *>(QStringLiteral("CmbRegime"));
    auto *periodo = lista->findChild<QLineEdit *>(QStringLiteral("Txt_Periodo"));
    auto *tipo = lista->findChild<QComboBox *>(QStringLiteral("CmbTipo"));
    if (!regime || !periodo || !tipo)
        falhar(QStringLiteral("a lista de declarações não tem as suas caixas"));
    regime->setCurrentIndex(regime->findText(QStringLiteral("1 - NORMAL")));
    periodo->setText(PeriodoExibido);
    tipo->setCurrentIndex(0);
    lista->Command1_Click();
    QCoreApplication::processEvents();
    if (!formulario::Dec0003::instancia())
        falhar(QStringLiteral("a declaração não abriu"));
    return formulario::Dec0003::instancia();
}

// Answers the first row with a cell equal to `texto`, or -1 when there is none.
int linhaComTexto(ListView *lista, const QString &texto)
{
    for (int l = 0; l < lista->rowCount(); ++l)
        for (int c = 0; c < lista->columnCount(); ++c)
            if (lista->text(l, c) == texto)
                return l;
    return -1;
}

// Answers the first visible report viewer among the top-level windows, or null.
relatorios::VisualizadorRelatorio *visualizador()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<relatorios::VisualizadorRelatorio *>(w); v && v->isVisible())
            return v;
    return nullptr;
}

// A month's Sintegra file of the measured taxpayer: as many register-50 invoices as a declaration
// of the office holds.
QString arquivoSintegra(const QString &pasta)
{
    const QString caminho = QDir(pasta).filePath(QStringLiteral("sintegra.txt"));
    if (!escritorio::gravarSintegra(caminho, g_ie, PeriodoImportado, 2000))
        falhar(QStringLiteral("o arquivo Sintegra não foi gravado"));
    return caminho;
}

// "Inexistente" is also accepted, so this can run before the import has happened as well as after.
void excluirImportada()
{
    const auto r = declaracoes::Deletar_Declaracao(chave(PeriodoImportado), false);
    if (r != declaracoes::ResultadoExclusao::Excluida && r != declaracoes::ResultadoExclusao::Inexistente)
        falhar(QStringLiteral("a declaração importada não foi excluída"));
}

struct Tarefa {
    QString nome;
    bool abreBanco = true;   // false: the task opens the database itself (the program's start)
    // Prepares what the task needs (not timed) and returns the time of the task alone.
    std::function<double()> medir;
    // Measured against the office's own taxpayers, each with only the measured month, instead of
    // the declaration alone: a list of every taxpayer grows with how many there are, and what the
    // office must not cost is its history.
    bool contraCadastro = false;
};

// Each task prepares its state outside the clock and times only its own work.
QList<Tarefa> tarefas()
{
    QList<Tarefa> t;
    // The splash opens the database itself, which is why `abreBanco` is false. The time runs until
    // the main window announces it is open.
    t << Tarefa{QStringLiteral("início do programa até a janela principal"), false, [] {
                    return segundos([] {
                        bool aberta = false;
                        auto *splash = new dec0020;
                        splash->setAttribute(Qt::WA_DeleteOnClose);
                        QObject::connect(splash, &dec0020::principalAberta, [&aberta](MDIPELK *) { aberta = true; });
                        splash->show();
                        if (!splash->Form_Activate())
                            falhar(QStringLiteral("o programa não iniciou"));
                        esperar([&] { return aberta; });
                    });
                }};
    // The windows are built before timing starts, so only the loading of the list is measured.
    const auto listaContribuintes = [] {
        MDIPELK principal;
        DEC0002 selecao(&principal);
        return segundos([&] { selecao.Carrega_List(); });
    };
    t << Tarefa{QStringLiteral("lista de contribuintes"), true, listaContribuintes};
    // The same measure, but the small side is the database in which every taxpayer has only the
    // measured month.
    t << Tarefa{QStringLiteral("lista de contribuintes, contra os mesmos contribuintes com um mês cada"), true,
                listaContribuintes, true};
    t << Tarefa{QStringLiteral("lista de declarações de um contribuinte"), true, [] {
                    return segundos([] { abrirLista(); });
                }};
    t << Tarefa{QStringLiteral("abrir a declaração (todas as listas)"), true, [] {
                    Dec0004 *lista = abrirLista();
                    return segundos([&] { abrirDeclaracao(lista); });
                }};
    // The invoice row 990001 is inserted and listed outside the clock. The timed part saves it
    // through the entries sheet and then deletes it, so the database ends as it began.
    t << Tarefa{QStringLiteral("gravar e excluir uma nota"), true, [] {
                    auto *f = abrirDeclaracao(abrirLista());
                    ModPelk::cnnBanco.Execute(
                        QStringLiteral("INSERT INTO PELK_NOTAS_FISCAIS (IE, PERIODO, TIPO_DECLARACAO, TIPO, NUM_NOTA,"
                                       " MODELO, SERIE, SUB_SERIE, CFOP, DATAEMISSAO, DATAENTRADA, UF_REMET_DEST,"
                                       " CNPJ_REMET_DEST, VAL_TOT_NOTA, VAL_BASE_CALCULO, VAL_ICMS_CALC, CANCELADA)"
                                       " VALUES (?, ?, '1', '1', 990001, '01', '1', '0', 1102, '2020-07-10',"
                                       " '2020-07-10', 'QX', '11222333000181', 100, 100, 17, '0')"),
                        {g_ie, QString::number(PeriodoMedido)});
                    if (!f->Carrega_List_Notas())
                        falhar(QStringLiteral("as notas não foram listadas"));
                    const QString numero = QStringLiteral("990001");
                    return segundos([&] {
                        int linha = linhaComTexto(f->LtvEntradas(), numero);
                        f->LtvEntradas()->selectRow(linha);
                        if (linha < 0 || !f->Confirmar_Tab_01())
                            falhar(QStringLiteral("a nota não foi gravada"));
                        QCoreApplication::processEvents();
                        linha = linhaComTexto(f->LtvEntradas(), numero);
                        f->LtvEntradas()->selectRow(linha);
                        if (linha < 0 || !f->Excluir(formulario::FichaEntradas))
                            falhar(QStringLiteral("a nota não foi excluída"));
                        QCoreApplication::processEvents();
                    });
                }};
    // Reads the saved assessment input and runs the assessment.
    t << Tarefa{QStringLiteral("apuração"), true, [] {
                    return segundos([] {
                        const auto entrada = apuracao::entradaGuardada(chave(), Regime::Normal);
                        if (!entrada)
                            falhar(QStringLiteral("a entrada da apuração não foi lida"));
                        apuracao::apurar(*entrada);
                    });
                }};
    // The context is set before the clock starts, so only the checks are timed.
    t << Tarefa{QStringLiteral("verificações antes de \"Gerar Arquivo\""), true, [] {
                    definirDeclaracao();
                    return segundos([] {
                        declaracoes::ProgressoNulo progresso;
                        declaracoes::CadeiaVerificacoes().executar(
                            {QStringLiteral("1 - NORMAL"), PeriodoExibido, QStringLiteral("1 - ORIGINAL")}, progresso);
                        // The chain stops at the first gate that refuses; the series-D gate on its own.
                        anexos::ValidarSerieDAnexo({chave(), Regime::Normal, 0}, progresso);
                    });
                }};
    t << Tarefa{QStringLiteral("arquivo da declaração e cópia de segurança"), true, [] {
                    QTemporaryDir pasta;
                    return segundos([&] {
                        transmissao::PELK_Arquivo escritor;
                        if (!escritor.Gerar_Backup(pasta.path(), chave(), Regime::Normal))
                            falhar(QStringLiteral("a cópia de segurança não foi gravada"));
                    });
                }};
    // The imported declaration is deleted before and after, so every round imports into a month
    // that does not exist yet.
    t << Tarefa{QStringLiteral("importação Sintegra de um mês"), true, [] {
                    QTemporaryDir pasta;
                    const QString arquivo = arquivoSintegra(pasta.path());
                    excluirImportada();
                    const double tempo = segundos([&] {
                        const auto r = importacao::importarArquivoSintegra(arquivo, QStringLiteral("1"));
                        if (!r.ok())
                            falhar(QStringLiteral("importação Sintegra: ") + r.mensagem);
                    });
                    excluirImportada();
                    return tempo;
                }};
    // Untimed preparation: import the Sintegra month, write its declaration file, then delete the
    // declaration. The timed import then rebuilds it from that file alone.
    t << Tarefa{QStringLiteral("importação do arquivo da declaração de um mês"), true, [] {
                    // The month imported from Sintegra, written to its file and removed: the file
                    // then brings it back.
                    QTemporaryDir pasta;
                    excluirImportada();
                    const auto r = importacao::importarArquivoSintegra(arquivoSintegra(pasta.path()), QStringLiteral("1"));
                    transmissao::PELK_Arquivo escritor;
                    if (!r.ok() || !escritor.Gerar_Backup(pasta.path(), chave(PeriodoImportado), Regime::Normal))
                        falhar(QStringLiteral("o arquivo a importar não foi gerado"));
                    excluirImportada();
                    const QString arquivo =
                        QDir(pasta.path()).filePath(transmissao::PELK_Arquivo::nomeCopia(chave(PeriodoImportado)));
                    const double tempo = segundos([&] {
                        const auto i = importacao::importarArquivoDeclaracao(arquivo);
                        if (!i.ok())
                            falhar(QStringLiteral("importação do arquivo: ") + i.mensagem);
                    });
                    excluirImportada();
                    return tempo;
                }};
    // The corrective copy is made inside the clock and deleted outside it, so the next round
    // starts again without it.
    t << Tarefa{QStringLiteral("cópia para retificadora"), true, [] {
                    definirDeclaracao();
                    const double tempo = segundos([] {
                        QString estado = QStringLiteral("0");
                        if (!ModPelk::GravarDeclaracao(chave(PeriodoMedido, TipoDeclaracao::Retificadora), estado)
                            || !declaracoes::Gerar_Substitutiva(g_ie, *Periodo::deNumero(PeriodoMedido)))
                            falhar(QStringLiteral("a retificadora não foi gerada"));
                    });
                    declaracoes::Deletar_Declaracao(chave(PeriodoMedido, TipoDeclaracao::Retificadora), false);
                    return tempo;
                }};
    // The corrective copy is made outside the clock and only its deletion is timed.
    t << Tarefa{QStringLiteral("exclusão de uma declaração"), true, [] {
                    definirDeclaracao();
                    QString estado = QStringLiteral("0");
                    if (!ModPelk::GravarDeclaracao(chave(PeriodoMedido, TipoDeclaracao::Retificadora), estado)
                        || !declaracoes::Gerar_Substitutiva(g_ie, *Periodo::deNumero(PeriodoMedido)))
                        falhar(QStringLiteral("a retificadora não foi gerada"));
                    return segundos([] {
                        if (declaracoes::Deletar_Declaracao(chave(PeriodoMedido, TipoDeclaracao::Retificadora), false)
                            != declaracoes::ResultadoExclusao::Excluida)
                            falhar(QStringLiteral("a retificadora não foi excluída"));
                    });
                }};
    // Names indexed by print entry minus one. The list must hold at least
    // `QuantidadeEntradasImpressao` names.
    static const char *const Impressoes[] = {"livro de entradas", "livro de saídas", "livro de talões",
                                             "mapa resumo ECF", "registro de apuração", "resumo da apuração",
                                             "listagem intermunicipal", "informações anuais"};
    for (int entrada = 1; entrada <= formulario::QuantidadeEntradasImpressao; ++entrada)
        t << Tarefa{QStringLiteral("impressão: %1 (primeira página)").arg(QString::fromUtf8(Impressoes[entrada - 1])),
                    true, [entrada] {
                        auto *f = abrirDeclaracao(abrirLista());
                        // The assessment prints wait for the assessment: entering its sheet runs it.
                        f->TabDec()->setCurrentIndex(formulario::FichaApuracao);
                        // Switching to the assessment sheet starts the assessment, and the prints
                        // are timed only after `bolApurado` is set.
                        esperar([] { return ModPelk::bolApurado; });
                        f->TabDec()->setCurrentIndex(formulario::FichaEntradas);
                        QCoreApplication::processEvents();
                        return segundos([&] {
                            // The clock runs from the menu click until a report viewer is visible.
                            f->Toolbar1_ButtonMenuClick(entrada);
                            esperar([] { return visualizador() != nullptr; });
                        });
                    }};
    t << Tarefa{QStringLiteral("DAR"), true, [] {
                    definirDeclaracao();
                    return segundos([] {
                        recolhimento::PedidoDar p;
                        p.codigoReceita = QStringLiteral("113387");
                        // 123450 cents is 1234,50.
                        p.valor = Moeda::deCentavos(123450);
                        p.descricaoReceita = QStringLiteral("ICMS NORMAL");
                        if (!recolhimento::emitirDar(p))
                            falhar(QStringLiteral("o DAR não foi emitido"));
                        esperar([] { return visualizador() != nullptr; });
                    });
                }};
    return t;
}

// The best of the rounds: what the machine can do, not what the other programs on it were doing.
double melhor(const QList<double> &v)
{
    return v.isEmpty() ? 0 : *std::min_element(v.cbegin(), v.cend());
}

}  // namespace

// Missing arguments fall back to 50 taxpayers and 11 rounds. Text that is not a number converts to
// 0 and gets the usage line.
int executar(const QStringList &argumentos)
{
    const int contribuintes = argumentos.value(0).isEmpty() ? 50 : argumentos.value(0).toInt();
    const int rodadas = argumentos.value(1).isEmpty() ? 11 : argumentos.value(1).toInt();
    if (contribuintes < 1 || rodadas < 1) {
        std::fprintf(stderr, "uso: pelk_bench escala [contribuintes] [rodadas]\n");
        return 2;
    }
    Respostas respostas;
    g_respostas = &respostas;
    instalarServicoMensagens(&respostas);
    // The splash's pause is set to zero, so the start-up time is not padded.
    dec0020::definirPausa(std::chrono::milliseconds(0));

    shell::registrar();
    declaracoes::registrar();
    formulario::registrar();
    documentos::registrarListas();
    apuracao::registrarFichaApuracao();
    apuracao::registrarIncentivoECreditos();
    impressoes::registrarImpressoesApuracao();
    livros::registrarLivrosNotas();
    livros::registrarEcfIntermunicipais();
    livros::registrarListagens();
    anexos::registrarAnexos();

    const QString escritorio = escritorio::bancoEscritorio(contribuintes);
    if (escritorio.isEmpty())
        return 2;
    const QList<qint64> ies = escritorio::inscricoes(contribuintes);
    // The middle taxpayer; with 50 taxpayers that is index 25.
    g_ie = ies[ies.size() / 2];
    // The office's sizing for one taxpayer, narrowed to the measured taxpayer and the single
    // measured month.
    escritorio::Tamanho so = escritorio::tamanhoEscritorio(1);
    so.ies = {g_ie};
    so.periodoInicial = PeriodoMedido;
    so.meses = 1;
    const QString unica = escritorio::bancoGerado(QStringLiteral("declaracao-%1-%2").arg(g_ie).arg(PeriodoMedido), so);
    if (unica.isEmpty())
        return 2;
    // Every taxpayer of the office, each with the measured month only.
    escritorio::Tamanho mes = escritorio::tamanhoEscritorio(contribuintes);
    mes.periodoInicial = PeriodoMedido;
    mes.meses = 1;
    const QString cadastro = escritorio::bancoGerado(QStringLiteral("cadastro-%1-%2").arg(contribuintes).arg(PeriodoMedido), mes);
    if (cadastro.isEmpty())
        return 2;

    QTextStream out(stdout);
    out << QStringLiteral("PELK bench escala: %1 contribuintes × 120 declarações (%2 MB) contra a mesma declaração "
                          "(%3/%4) sozinha (%5 MB); melhor de %6 rodadas alternadas; meta <= %7×\n")
               .arg(contribuintes)
               .arg(QFileInfo(escritorio).size() / 1e6, 0, 'f', 0)
               .arg(g_ie)
               .arg(PeriodoExibido)
               .arg(QFileInfo(unica).size() / 1e6, 0, 'f', 1)
               .arg(rodadas)
               .arg(Meta, 0, 'f', 1);
    out.flush();
    const bool perfil = qEnvironmentVariableIsSet("PELK_ESCALA_PERFIL");
    // Registered before any side opens a connection, because only connections opened afterwards
    // get the trace.
    if (perfil)
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&instalarPerfil));
    Lado pequeno(unica, QStringLiteral("sozinha")), grande(escritorio, QStringLiteral("escritório"));
    Lado umMes(cadastro, QStringLiteral("com um mês cada"));
    int naoAtingidas = 0;
    // PELK_ESCALA_TAREFA=texto measures only the tasks whose name holds it.
    const QString filtro = qEnvironmentVariable("PELK_ESCALA_TAREFA");
    for (const Tarefa &t : tarefas()) {
        if (!t.nome.contains(filtro, Qt::CaseInsensitive))
            continue;
        QList<double> tempos[2];
        QHash<QString, double> perfis[2];
        QString motivo;
        // Within a round the small side runs first, then the office. The first failure stops the
        // task's remaining rounds.
        for (int r = 0; r < rodadas && motivo.isEmpty(); ++r)
            for (int l = 0; l < 2 && motivo.isEmpty(); ++l) {
                // Index 0 is the small side (the single declaration, or the one-month register for
                // `contraCadastro` tasks). Index 1 is the office.
                Lado &lado = l == 1 ? grande : t.contraCadastro ? umMes : pequeno;
                // Cleared so that `falhar` cites a box from this run only.
                respostas.textos.clear();
                try {
                    lado.entrar(t.abreBanco);
                    g_perfil.clear();
                    tempos[l] << t.medir();
                    perfis[l] = g_perfil;
                } catch (const Falha &f) {
                    motivo = lado.rotulo + QStringLiteral(": ") + f.motivo;
                }
                // Runs even after a failure, so the next run starts with no windows and a closed
                // connection.
                lado.sair();
            }
        if (perfil)
            mostrarPerfil(t.nome, perfis[0], perfis[1]);
        if (!motivo.isEmpty()) {
            out << QStringLiteral("%1: não medido — %2\n").arg(t.nome, motivo);
            ++naoAtingidas;
        } else {
            const double a = melhor(tempos[0]), b = melhor(tempos[1]);
            // The floor of 1e-6 s keeps a zero time from dividing. For example, 40 ms alone
            // against 46 ms in the office gives 1.15, which meets the goal.
            const double razao = b / std::max(a, 1e-6);
            const bool atingida = razao <= Meta;
            if (!atingida)
                ++naoAtingidas;
            out << QStringLiteral("%1: %2 %3 ms, no escritório %4 ms, razão %5 (meta <= %6) %7\n")
                       .arg(t.nome, t.contraCadastro ? umMes.rotulo : pequeno.rotulo)
                       .arg(a * 1000, 0, 'f', 1)
                       .arg(b * 1000, 0, 'f', 1)
                       .arg(razao, 0, 'f', 2)
                       .arg(Meta, 0, 'f', 1)
                       .arg(atingida ? QStringLiteral("atingida") : QStringLiteral("NÃO atingida"));
        }
        out.flush();
    }
    // The work on the whole file, at the office's size and at a tenth of it (a tenth of the
    // taxpayers), so that the resident peaks show whether they grow with the database.
    if (filtro.isEmpty() || QStringLiteral("banco inteiro").contains(filtro, Qt::CaseInsensitive)) {
        // The tenth needs at least 10 taxpayers; 50 gives an office of 5.
        const QString decimo = contribuintes >= 10 ? escritorio::bancoEscritorio(contribuintes / 10) : QString();
        medirBancoInteiro(escritorio, out, decimo);
        out.flush();
    }
    // `respostas` is about to go out of scope, so it is unregistered first.
    instalarServicoMensagens(nullptr);
    return naoAtingidas == 0 ? 0 : 1;
}

}  // namespace pelk::escala
