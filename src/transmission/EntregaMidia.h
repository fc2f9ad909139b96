#pragma once
// The hand-over of a finished transmission text: the media library turns it into the ".dec"
// file under the chosen folder, the user hears how it went and may start the transmission
// client on it. The library and the program starter are seams so that tests can stand in for
// them; the defaults are our own media library and a detached process.
#include "EntregaArquivo.h"
#include "Mensagens.h"

#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace pelk::transmissao {

// The fourteen texts the media library is called with, in their order. The library may write
// into any of them; only the message (14) is read back.
struct ArgumentosMidia {
    QString entrada;        // 1: full path of the declaration text
    QString tipo;           // 2: "DEC"
    QString saida;          // 3: full path of the media file to make
    QString reservado;      // 4: empty
    QString sistema;        // 5: "PELK"
    QString aplicativo;     // 6: "PELK"
    QString codigoAcesso;   // 7: the access code agreed with the library (setting CodigoAcessoMidia)
    QString especie;        // 8: "DEC"
    QString versao;         // 9: "4"
    QString volume;         // 10: " 1"
    QString retificacao;    // 11: " 0"
    QString uf;             // 12: "QX"
    QString descricao;      // 13: the declaration's description, blank-filled to 512 characters
    QString mensagem;       // 14: written back by the library
};

// The media library's place.
class GeradorMidia {
public:
    virtual ~GeradorMidia() = default;
    // 1: failure, the reason in argumentos.mensagem. Anything else: the output file exists.
    virtual int GerarMidiaRUV(ArgumentosMidia &argumentos) = 0;
};

// A file error that interrupted the hand-over, by the number of its line in the hand-over's
// message table.
enum class ErroArquivo : int {
    Nenhum = 0,
    NomeNumeroInvalido = 52,
    NaoExiste = 53,
    Dispositivo = 57,
    DiscoCheio = 61,
    NomeInvalido = 64,   // shown with its own description
    MuitosArquivos = 67,
    Indisponivel = 68,
    PermissaoNegada = 70,
    NaoPronto = 71,
    Acesso = 75,
    Outro = -1,   // shown with its description inside the general wording
};

struct ErroPendente {
    ErroArquivo caso = ErroArquivo::Nenhum;
    QString descricao;

    bool pendente() const { return caso != ErroArquivo::Nenhum; }
};

// What a failed file operation of Qt means in those terms.
ErroPendente erroDeArquivo(QFileDevice::FileError erro, const QString &descricao);
// The message of a pending error; "" when none is pending.
QString textoErroArquivo(const ErroPendente &erro);
// Shows the pending error's box (Retry and Cancel, exclamation, "Aviso do Sistema") and answers
// the button pressed; nothing is shown and nullopt answered when no error is pending. The
// hand-over ends whatever is pressed.
std::optional<Resposta> Trata_retorno(const ErroPendente &erro);

// Starts an outside program on its own and does not wait for it.
class IniciadorPrograma {
public:
    virtual ~IniciadorPrograma() = default;
    virtual ErroPendente iniciar(const QString &programa, const QStringList &argumentos) = 0;
};

// A detached process with the arguments as given (no shell); a program that is missing, not
// executable or cannot be started is "file not found".
class IniciadorProcesso : public IniciadorPrograma {
public:
    ErroPendente iniciar(const QString &programa, const QStringList &argumentos) override;
};

class EntregaMidia : public EntregaArquivo {
public:
    // Our own media library and a detached process.
    EntregaMidia();
    // The given ones; the caller keeps them alive for as long as this object.
    EntregaMidia(GeradorMidia &gerador, IniciadorPrograma &iniciador);
    ~EntregaMidia() override;

    bool entregar(const QString &caminhoTexto, qint64 ie, const Periodo &periodo, const QString &pasta,
                  TipoDeclaracao tipo) override;

    // Makes the media file of the text at caminhoTexto in the "Arquivos" folder under pasta,
    // tells the user the outcome, offers the transmission client and shows the file error that
    // stopped it, if any. True only when the media file was made.
    bool GerarArquivoSaida(const QString &caminhoTexto, qint64 ie, const Periodo &periodo, const QString &pasta,
                           TipoDeclaracao tipo);

    // "D", the last seven of the nine IE digits, the type digit, YYYYMM, ".dec".
    static QString nomeMidia(qint64 ie, TipoDeclaracao tipo, const Periodo &periodo);
    // Argument 13: the declaration's description blank-filled to 512 characters.
    static QString descricaoMidia(qint64 ie, const Periodo &periodo);
    // The media file's folder under the chosen one: "Arquivos", kept when it holds an ordinary
    // file (not hidden, not a link to nothing), made again when it holds none, made when missing.
    // Answers the folder's path, or the error that kept it from being ready.
    static ErroPendente prepararPastaMidia(const QString &pasta, QString &pastaMidia);
    // A folder and a name joined by exactly one separator.
    static QString juntarCaminho(const QString &pasta, const QString &nome);

private:
    std::unique_ptr<GeradorMidia> m_geradorProprio;
    std::unique_ptr<IniciadorPrograma> m_iniciadorProprio;
    GeradorMidia *m_gerador;
    IniciadorPrograma *m_iniciador;
};

}  // namespace pelk::transmissao
