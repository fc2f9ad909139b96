/*
 * Routes every message box and program exit through one replaceable service. An installed service
 * is used first, then a default, then a built-in one that only logs. The wait and normal cursors
 * are optional hooks that do nothing until definirCursores sets them. GravadorMensagens installs
 * itself on construction and records each message it shows. It answers from a queue of scripted
 * replies or else from a per-button default, and it turns an exit into a ProgramaEncerrado
 * exception.
 */
#include "Mensagens.h"
#include "Erro.h"

#include <QtGlobal>
#include <cstdlib>

namespace pelk {

namespace {

// Until the program installs the boxes of its windows (instalarCaixasMensagem), a box goes to the
// log and gets the answer its Escape would give: no question is ever answered yes unseen.
class ServicoSemJanelas : public ServicoMensagens {
public:
    Resposta mostrar(const Mensagem &m) override
    {
        qWarning("%s: %s", qPrintable(m.titulo), qPrintable(m.texto));
        switch (m.botoes) {
        case Botoes::Ok: return Resposta::Ok;
        case Botoes::SimNao: return Resposta::Nao;
        case Botoes::AbortarRepetirIgnorar: return Resposta::Abortar;
        // SimNaoCancelar and RepetirCancelar both fall here and get Cancelar.
        default: return Resposta::Cancelar;
        }
    }

    [[noreturn]] void encerrar(int codigo) override
    {
        std::exit(codigo);
    }
};

ServicoMensagens &semJanelas()
{
    static ServicoSemJanelas s;
    return s;
}

ServicoMensagens *g_padrao = nullptr;
ServicoMensagens *g_servico = nullptr;
void (*g_cursorEspera)() = nullptr;
void (*g_cursorPadrao)() = nullptr;

}  // namespace

QString tituloPadrao() { return QStringLiteral("Declaração Eletrônica PELK"); }

ServicoMensagens &servicoMensagens()
{
    // The installed service wins over the default from definirServicoPadrao. With neither set, the
    // built-in logging service is used.
    if (g_servico)
        return *g_servico;
    return g_padrao ? *g_padrao : semJanelas();
}

void instalarServicoMensagens(ServicoMensagens *servico) { g_servico = servico; }

void definirServicoPadrao(ServicoMensagens *servico) { g_padrao = servico; }

void definirCursores(void (*espera)(), void (*padrao)())
{
    g_cursorEspera = espera;
    g_cursorPadrao = padrao;
}

Resposta MsgBox(const QString &texto, Botoes botoes, Icone icone, const QString &titulo)
{
    Mensagem m;
    m.texto = texto;
    // An empty title is replaced by tituloPadrao.
    m.titulo = titulo.isEmpty() ? tituloPadrao() : titulo;
    m.icone = icone;
    m.botoes = botoes;
    return servicoMensagens().mostrar(m);
}

void EncerrarPrograma(int codigo)
{
    servicoMensagens().encerrar(codigo);
    std::exit(codigo);   // a service that returned still ends the program
}

void cursorEspera()
{
    if (g_cursorEspera)
        g_cursorEspera();
}

void cursorPadrao()
{
    if (g_cursorPadrao)
        g_cursorPadrao();
}

GravadorMensagens::GravadorMensagens() { instalarServicoMensagens(this); }

GravadorMensagens::~GravadorMensagens()
{
    // The recorder uninstalls itself only while it is still the current service, so a service
    // installed after it stays in place.
    if (&servicoMensagens() == this)
        instalarServicoMensagens(nullptr);
}

Resposta GravadorMensagens::mostrar(const Mensagem &mensagem)
{
    m_mostradas.append(mensagem);
    // Queued replies are used first, in order. After that, questions are answered yes, the
    // opposite of the no-window service.
    if (!m_respostas.isEmpty())
        return m_respostas.takeFirst();
    switch (mensagem.botoes) {
    case Botoes::SimNao:
    case Botoes::SimNaoCancelar: return Resposta::Sim;
    case Botoes::AbortarRepetirIgnorar: return Resposta::Abortar;
    case Botoes::RepetirCancelar: return Resposta::Repetir;
    default: return Resposta::Ok;
    }
}

void GravadorMensagens::encerrar(int codigo)
{
    ++m_encerramentos;
    // Throwing means the std::exit in EncerrarPrograma is never reached while a recorder is
    // installed.
    throw ProgramaEncerrado{codigo};
}

QStringList GravadorMensagens::textos() const
{
    QStringList t;
    for (const Mensagem &m : m_mostradas)
        t << m.texto;
    return t;
}

}  // namespace pelk
