#pragma once
// The one way the program speaks to the user in a box. The program shows its boxes through the
// service of the widgets library (instalarCaixasMensagem, at start); tests install a recorder that
// keeps what was shown and answers questions. Nothing here needs a window.
#include <QString>
#include <QList>

namespace pelk {

enum class Icone { Nenhum, Critico, Pergunta, Exclamacao, Informacao };
enum class Botoes { Ok, OkCancelar, AbortarRepetirIgnorar, SimNaoCancelar, SimNao, RepetirCancelar };
enum class Resposta { Ok, Cancelar, Abortar, Repetir, Ignorar, Sim, Nao };

struct Mensagem {
    QString texto;
    QString titulo;
    Icone icone = Icone::Nenhum;
    Botoes botoes = Botoes::Ok;
};

class ServicoMensagens {
public:
    virtual ~ServicoMensagens() = default;
    virtual Resposta mostrar(const Mensagem &mensagem) = 0;
    // Ends the program at once (the caller does not continue).
    [[noreturn]] virtual void encerrar(int codigo) = 0;
};

// The title a box gets when the caller gives none.
QString tituloPadrao();

ServicoMensagens &servicoMensagens();
// Replaces the service (nullptr restores the default one). The caller keeps ownership.
void instalarServicoMensagens(ServicoMensagens *servico);
// The default service: the boxes the user answers, set once at start. Without one a box is only
// logged and answered as its Escape would answer it (Ok, Não, Cancelar; Anular where there is none).
void definirServicoPadrao(ServicoMensagens *servico);

Resposta MsgBox(const QString &texto, Botoes botoes = Botoes::Ok, Icone icone = Icone::Nenhum,
                const QString &titulo = QString());
[[noreturn]] void EncerrarPrograma(int codigo = 0);

// Mouse pointer: the hourglass of long operations and the default pointer. Whoever shows the
// windows draws them (definirCursores, at start); without that they do nothing.
void cursorEspera();
void cursorPadrao();
void definirCursores(void (*espera)(), void (*padrao)());

// A service for tests: records every box and answers from a queue (Ok/Sim when empty).
class GravadorMensagens : public ServicoMensagens {
public:
    GravadorMensagens();
    ~GravadorMensagens() override;
    Resposta mostrar(const Mensagem &mensagem) override;
    [[noreturn]] void encerrar(int codigo) override;

    void responder(Resposta r) { m_respostas.append(r); }
    void limpar() { m_mostradas.clear(); m_respostas.clear(); m_encerramentos = 0; }
    const QList<Mensagem> &mostradas() const { return m_mostradas; }
    QStringList textos() const;
    int encerramentos() const { return m_encerramentos; }

private:
    QList<Mensagem> m_mostradas;
    QList<Resposta> m_respostas;
    int m_encerramentos = 0;
};

}  // namespace pelk
