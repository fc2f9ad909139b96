#pragma once
// The error that record classes, ABGrid and the database helpers raise to their callers,
// and the trap that turns any error into the user-facing box of a procedure.
#include <QString>
#include <exception>

namespace pelk {

// The interface-error base: errors of our own components are numbered above it.
constexpr quint32 vbObjectError = 0x80040000u;
// The record-class error: base plus 100.
constexpr quint32 ErroComponente = vbObjectError + 100u;   // 0x80040064
// A seam between subsystems registered twice, or with nothing to run.
constexpr quint32 ErroRegistroDuplicado = vbObjectError + 700u;
// Run-time error raised when a read-only property is set.
constexpr quint32 ErroPropriedadeSomenteLeitura = 383u;

class Erro : public std::exception {
public:
    Erro(quint32 numero, QString origem, QString descricao, int linha = 0);

    quint32 numero() const { return m_numero; }
    const QString &origem() const { return m_origem; }
    const QString &descricao() const { return m_descricao; }
    int linha() const { return m_linha; }
    const char *what() const noexcept override { return m_utf8.constData(); }

    // "PELK.<classe>.<membro>", "<classe> component failure".
    static Erro componente(const QString &classe, const QString &membro, int linha = 0);

private:
    quint32 m_numero;
    QString m_origem;
    QString m_descricao;
    int m_linha;
    QByteArray m_utf8;
};

// Thrown by the message service when the program must end at once; never trapped by procedures.
struct ProgramaEncerrado {
    int codigo;
};

// Shows the box of a trapped error ("<descrição>\r\nin PELK.<objeto>.<procedimento> at line <n>")
// for the exception being handled; lets ProgramaEncerrado through.
// Call only from inside a catch block.
void tratarErro(const QString &objeto, const QString &procedimento, int linhaCaptura);
// The same with the second wording ("Informe ao Suporte:" … "no Projeto PELK." … "na linha ").
void tratarErroSuporte(const QString &objeto, const QString &procedimento, int linhaCaptura);

// Runs the body of a member of a record class and turns any failure into the class error.
// A ProgramaEncerrado passes through unchanged.
[[noreturn]] void converterEmErroDeClasse(const QString &classe, const QString &membro);

// One step of a procedure under the procedure's trap: a failure shows its box (naming
// "<objeto>.<procedimento>" and the line) and the caller goes on with its next step.
template <class F>
void passoProtegido(const QString &objeto, const char *procedimento, int linha, F &&corpo)
{
    try {
        corpo();
    } catch (...) {
        tratarErro(objeto, QLatin1String(procedimento), linha);
    }
}
// The same with the box in the support wording.
template <class F>
void passoProtegidoSuporte(const QString &objeto, const char *procedimento, int linha, F &&corpo)
{
    try {
        corpo();
    } catch (...) {
        tratarErroSuporte(objeto, QLatin1String(procedimento), linha);
    }
}

}  // namespace pelk

// A procedure traps its own errors: the box is shown and the procedure ends there.
//   try { ... } PELK_TRAP("ModPelk", "Busca_Nome_Geral")
#define PELK_TRAP(objeto, procedimento) \
    catch (...) { ::pelk::tratarErro(QStringLiteral(objeto), QStringLiteral(procedimento), __LINE__); }
#define PELK_TRAP_SUPORTE(objeto, procedimento) \
    catch (...) { ::pelk::tratarErroSuporte(QStringLiteral(objeto), QStringLiteral(procedimento), __LINE__); }
// Raise an error that records the line it was raised at.
#define PELK_RAISE(numero, origem, descricao) throw ::pelk::Erro((numero), (origem), (descricao), __LINE__)
// Members of record classes: any failure becomes "<classe> component failure".
//   try { ... } PELK_CLASS_TRAP("PELK_Item", "Buscar_Valor_Item")
#define PELK_CLASS_TRAP(classe, membro) \
    catch (...) { ::pelk::converterEmErroDeClasse(QStringLiteral(classe), QStringLiteral(membro)); }
