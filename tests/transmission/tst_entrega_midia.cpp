// The hand-over of the transmission text: the media file's name and folder, the call of the media
// library, what the user is told, the transmission client, and the file errors that stop it.
#include "ProgramaTestes.h"
#include "ClienteTransmissao.h"
#include "Config.h"
#include "EntregaMidia.h"
#include "PelkTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using namespace pelk;
using namespace pelk::transmissao;

namespace {

const qint64 IeMidia = 191234567;
const Periodo PeriodoMidia = *Periodo::deNumero(201506);
const QString NomeMidia = QStringLiteral("D12345671201506.dec");
const QString SucessoMidia = QStringLiteral("Arquivo Gerado com Sucesso em ");
const QString PerguntaMidia = QStringLiteral("Deseja abrir o RUV para transferir o arquivo pela Internet?");
const QString AcessoMidia = QStringLiteral("Erro de Acesso ou caminho não especificado.");

QString midInstalar(const QString &endereco)
{
    return QStringLiteral("Será necessário que você instale o RUV - Corvesto,\r"
                          "você irá encontrá-lo para Download no site ")
           + endereco;
}

bool midGravar(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size();
}

QByteArray midLer(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Stands for the media library: keeps its arguments and whether an older media file was still
// there, answers as told and, on success, makes the file as the real one promises.
class MidGeradorFalso : public GeradorMidia {
public:
    int resultado = 0;
    QString mensagem;
    int chamadas = 0;
    ArgumentosMidia recebidos;
    bool haviaSaida = false;
    bool criaSaida = true;

    int GerarMidiaRUV(ArgumentosMidia &a) override
    {
        ++chamadas;
        recebidos = a;
        haviaSaida = QFileInfo::exists(a.saida);
        a.mensagem = mensagem;
        if (resultado != 1 && criaSaida)
            midGravar(a.saida, "novo");
        return resultado;
    }
};

class MidIniciadorFalso : public IniciadorPrograma {
public:
    ErroPendente resposta;
    int chamadas = 0;
    QString programa;
    QStringList argumentos;

    ErroPendente iniciar(const QString &p, const QStringList &args) override
    {
        ++chamadas;
        programa = p;
        argumentos = args;
        return resposta;
    }
};

}  // namespace

class TstEntregaMidia : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::Ambiente> amb;
    std::unique_ptr<QTemporaryDir> raiz;
    MidGeradorFalso gerador;
    MidIniciadorFalso iniciador;

    // The chosen folder has a blank in its name, as taxpayers' folders often do.
    QString escolhida() const { return raiz->filePath(QStringLiteral("meus dados")); }
    QString texto() const { return escolhida() + QStringLiteral("/PELK.TMP"); }
    QString subpasta() const { return escolhida() + QStringLiteral("/Arquivos"); }
    QString midia() const { return subpasta() + QLatin1Char('/') + NomeMidia; }

    bool entregar(EntregaMidia &entrega, const QString &pasta)
    {
        return entrega.GerarArquivoSaida(texto(), IeMidia, PeriodoMidia, pasta, TipoDeclaracao::Original);
    }
    bool entregar()
    {
        EntregaMidia entrega(gerador, iniciador);
        return entregar(entrega, escolhida());
    }
    void instalarCliente(const QString &pasta)
    {
        QVERIFY(QDir().mkpath(pasta));
        gravarConfiguracao(chaves::PastaClienteTransmissao, pasta);
    }

private slots:
    void init()
    {
        amb = std::make_unique<teste::Ambiente>();
        raiz = std::make_unique<QTemporaryDir>();
        QVERIFY(raiz->isValid());
        QVERIFY(QDir().mkpath(escolhida()));
        QVERIFY(midGravar(texto(), "A0216\r\nZ000001\r\n"));
        gerador = MidGeradorFalso();
        iniciador = MidIniciadorFalso();
    }
    void cleanup()
    {
        raiz.reset();
        amb.reset();
    }

    void nomeDaMidia_data()
    {
        QTest::addColumn<qint64>("ie");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("periodo");
        QTest::addColumn<QString>("nome");
        QTest::newRow("original") << qint64(191234567) << 1 << 201506 << "D12345671201506.dec";
        QTest::newRow("sem movimentos") << qint64(280000019) << 3 << 201512 << "D00000193201512.dec";
    }
    void nomeDaMidia()
    {
        QFETCH(qint64, ie);
        QFETCH(int, tipo);
        QFETCH(int, periodo);
        QFETCH(QString, nome);
        QCOMPARE(EntregaMidia::nomeMidia(ie, *tipoDeclaracaoDe(tipo), *Periodo::deNumero(periodo)), nome);
    }

    // The library gets the text, the media path under "Arquivos" joined by one separator whether
    // or not the chosen folder ends with one, the fixed texts, the access code of the settings and
    // the description filled to 512; the code appears in no box.
    void argumentosDaBiblioteca_data()
    {
        QTest::addColumn<QString>("barraFinal");
        QTest::newRow("pasta sem barra final") << "";
        QTest::newRow("pasta com barra final") << "/";
    }
    void argumentosDaBiblioteca()
    {
        QFETCH(QString, barraFinal);
        gravarConfiguracao(chaves::CodigoAcessoMidia, QStringLiteral("K7#q2Zp!"));
        EntregaMidia entrega(gerador, iniciador);
        QVERIFY(entregar(entrega, escolhida() + barraFinal));

        QCOMPARE(gerador.chamadas, 1);
        const ArgumentosMidia &a = gerador.recebidos;
        QCOMPARE(a.entrada, texto());
        QCOMPARE(a.saida, midia());
        const QStringList fixos{a.tipo, a.reservado, a.sistema, a.aplicativo, a.especie, a.versao,
                                a.volume, a.retificacao, a.uf};
        QCOMPARE(fixos, (QStringList{"DEC", "", "PELK", "PELK", "DEC", "4", " 1", " 0", "QX"}));
        QCOMPARE(a.codigoAcesso, QStringLiteral("K7#q2Zp!"));
        const QString descricao = QStringLiteral("Arquivo de Declaração do Contribuinte 191234567 no Período 201506");
        QCOMPARE(a.descricao.size(), 512);
        QCOMPARE(a.descricao, descricao + QString(512 - descricao.size(), QLatin1Char(' ')));
        QCOMPARE(a.mensagem, QString());

        QCOMPARE(QFileInfo(midia()).isFile(), true);
        QVERIFY(!amb->mensagens().textos().join(QLatin1Char('|')).contains(QStringLiteral("K7#q2Zp!")));
    }

    // "Arquivos" is made when missing, kept as it is when it holds an ordinary file, made again
    // when empty. Holding only what is not an ordinary file (a folder, a hidden file, a
    // link to nothing) it cannot be removed: the access error, and the library is not called.
    void pastaArquivos_data()
    {
        QTest::addColumn<QString>("conteudo");
        QTest::addColumn<bool>("chamada");
        QTest::addColumn<bool>("refeita");
        QTest::newRow("ausente") << "-" << true << true;
        QTest::newRow("vazia") << "" << true << true;
        QTest::newRow("com arquivo") << "antigo.dec" << true << false;
        QTest::newRow("com arquivo e pasta") << "antigo.dec,sub/" << true << false;
        QTest::newRow("só uma pasta") << "sub/" << false << false;
        QTest::newRow("só um arquivo oculto") << ".oculto" << false << false;
        QTest::newRow("só um link para nada") << "@quebrado" << false << false;
    }
    void pastaArquivos()
    {
        QFETCH(QString, conteudo);
        QFETCH(bool, chamada);
        QFETCH(bool, refeita);
        QStringList guardados;
        if (conteudo != QLatin1String("-")) {
            // The sticky bit marks the folder found: a folder made again never has it.
            QVERIFY(QDir().mkpath(subpasta()));
            QCOMPARE(::chmod(QFile::encodeName(subpasta()).constData(), 01755), 0);
            for (const QString &item : conteudo.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QString caminho = subpasta() + QLatin1Char('/') + QString(item).remove(QLatin1Char('@'));
                if (item.endsWith(QLatin1Char('/')))
                    QVERIFY(QDir().mkpath(caminho));
                else if (item.startsWith(QLatin1Char('@')))
                    QVERIFY(QFile::link(raiz->filePath(QStringLiteral("nada")), caminho));
                else
                    QVERIFY(midGravar(caminho, "guardado"));
                guardados << QString(item).remove(QLatin1Char('@')).remove(QLatin1Char('/'));
            }
        }
        QCOMPARE(entregar(), chamada);
        QCOMPARE(gerador.chamadas, chamada ? 1 : 0);
        QVERIFY(QFileInfo(subpasta()).isDir());
        struct stat estado {};
        QCOMPARE(::stat(QFile::encodeName(subpasta()).constData(), &estado), 0);
        QCOMPARE((estado.st_mode & S_ISVTX) == 0, refeita);
        const QStringList restantes =
            QDir(subpasta()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &g : guardados)
            QVERIFY2(restantes.contains(g), qPrintable(g));
        if (chamada) {
            QVERIFY(QFileInfo(midia()).isFile());
            QVERIFY(amb->mensagens().textos().first().startsWith(SucessoMidia));
        } else {
            QCOMPARE(amb->mensagens().textos(), QStringList{AcessoMidia});
            const Mensagem m = amb->mensagens().mostradas().first();
            QCOMPARE(m.botoes, Botoes::RepetirCancelar);
            QCOMPARE(m.icone, Icone::Exclamacao);
            QCOMPARE(m.titulo, QStringLiteral("Aviso do Sistema"));
        }
    }

    // A chosen folder that does not exist, a media path held by a folder, an old media file in a
    // folder that forbids deleting it: the access error, the library not called, nothing made and
    // the old file kept.
    void caminhoImpedido_data()
    {
        QTest::addColumn<QString>("impedimento");
        QTest::newRow("pasta escolhida ausente") << "ausente";
        QTest::newRow("pasta no lugar da mídia") << "pasta";
        QTest::newRow("mídia antiga que não se apaga") << "protegida";
    }
    void caminhoImpedido()
    {
        QFETCH(QString, impedimento);
        QString pasta = escolhida();
        if (impedimento == QLatin1String("ausente")) {
            pasta = raiz->filePath(QStringLiteral("nao existe"));
        } else if (impedimento == QLatin1String("pasta")) {
            QVERIFY(QDir().mkpath(midia() + QStringLiteral("/dentro")));
        } else {
            if (::geteuid() == 0)
                QSKIP("root deletes in any folder");
            QVERIFY(QDir().mkpath(subpasta()));
            QVERIFY(midGravar(midia(), "antigo"));
            QVERIFY(QFile::setPermissions(subpasta(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        EntregaMidia entrega(gerador, iniciador);
        const bool gerado = entregar(entrega, pasta);
        QFile::setPermissions(subpasta(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!gerado);
        QCOMPARE(gerador.chamadas, 0);
        QCOMPARE(amb->mensagens().textos(), QStringList{AcessoMidia});
        QCOMPARE(QFileInfo::exists(raiz->filePath(QStringLiteral("nao existe"))), false);
        if (impedimento == QLatin1String("protegida"))
            QCOMPARE(midLer(midia()), QByteArray("antigo"));
    }

    // An older media file of the declaration is gone before the library runs, so a failing library
    // leaves none; the library's answer 1 shows only its message (up to a NUL, in the
    // application's title, no icon), any other answer the success message and what follows it;
    // a success without the file is the missing-file failure, never the success message.
    void resultadoDaBiblioteca_data()
    {
        QTest::addColumn<int>("resultado");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("gerado");
        QTest::addColumn<QString>("mostrada");
        QTest::addColumn<bool>("criaSaida");
        QTest::newRow("0") << 0 << "" << true << "" << true;
        QTest::newRow("2") << 2 << "aviso ignorado" << true << "" << true;
        QTest::newRow("-1") << -1 << "" << true << "" << true;
        QTest::newRow("1") << 1 << QStringLiteral("Código de acesso inválido") << false
                           << QStringLiteral("Código de acesso inválido") << true;
        QTest::newRow("1, mensagem até o NUL") << 1 << QStringLiteral("Falhou") + QChar(0) + QStringLiteral("lixo")
                                               << false << QStringLiteral("Falhou") << true;
        QTest::newRow("0 sem o arquivo") << 0 << "" << false << QStringLiteral("Arquivo não existe.") << false;
    }
    void resultadoDaBiblioteca()
    {
        QFETCH(int, resultado);
        QFETCH(QString, mensagem);
        QFETCH(bool, gerado);
        QFETCH(QString, mostrada);
        QFETCH(bool, criaSaida);
        gerador.criaSaida = criaSaida;
        gravarConfiguracao(chaves::EnderecoMorvi, QStringLiteral("www.morvi.exemplo"));
        QVERIFY(QDir().mkpath(subpasta()));
        QVERIFY(midGravar(midia(), "antigo"));
        gerador.resultado = resultado;
        gerador.mensagem = mensagem;

        QCOMPARE(entregar(), gerado);
        QCOMPARE(gerador.chamadas, 1);
        QVERIFY(!gerador.haviaSaida);
        const QList<Mensagem> &m = amb->mensagens().mostradas();
        if (gerado) {
            QCOMPARE(midLer(midia()), QByteArray("novo"));
            QCOMPARE(amb->mensagens().textos(),
                     (QStringList{SucessoMidia + midia(), midInstalar(QStringLiteral("www.morvi.exemplo"))}));
            QCOMPARE(m.at(0).icone, Icone::Exclamacao);
            QCOMPARE(m.at(0).titulo, QStringLiteral("Aviso do Sistema"));
            QCOMPARE(m.at(1).icone, Icone::Exclamacao);
            QCOMPARE(m.at(1).titulo, QStringLiteral("Enviar Arquivos por Internet"));
        } else {
            QVERIFY(!QFileInfo::exists(midia()));
            QCOMPARE(amb->mensagens().textos(), QStringList{mostrada});
            if (criaSaida) {
                QCOMPARE(m.at(0).icone, Icone::Nenhum);
                QCOMPARE(m.at(0).botoes, Botoes::Ok);
                QCOMPARE(m.at(0).titulo, tituloPadrao());
            } else {
                QCOMPARE(m.at(0).icone, Icone::Exclamacao);
                QCOMPARE(m.at(0).botoes, Botoes::RepetirCancelar);
            }
        }
        QCOMPARE(iniciador.chamadas, 0);
    }

    // With the client installed the user is asked; Yes starts it with the media path as its one
    // argument, blanks included; No starts nothing. A client that cannot be started is told after
    // the question, and the media file stays.
    void clienteTransmissao_data()
    {
        QTest::addColumn<Resposta>("resposta");
        QTest::addColumn<bool>("falhaAoIniciar");
        QTest::addColumn<int>("iniciado");
        QTest::newRow("não") << Resposta::Nao << false << 0;
        QTest::newRow("sim") << Resposta::Sim << false << 1;
        QTest::newRow("sim, cliente ausente") << Resposta::Sim << true << 1;
    }
    void clienteTransmissao()
    {
        QFETCH(Resposta, resposta);
        QFETCH(bool, falhaAoIniciar);
        QFETCH(int, iniciado);
        const QString cliente = raiz->filePath(QStringLiteral("cliente ruv"));
        instalarCliente(cliente);
        if (falhaAoIniciar)
            iniciador.resposta = ErroPendente{ErroArquivo::NaoExiste, QString()};
        amb->mensagens().responder(Resposta::Ok);
        amb->mensagens().responder(resposta);

        QVERIFY(entregar());
        QCOMPARE(iniciador.chamadas, iniciado);
        if (iniciado) {
            QCOMPARE(iniciador.programa, executavelRUV(cliente));
            QCOMPARE(iniciador.argumentos, QStringList{midia()});
        }
        QStringList esperadas{SucessoMidia + midia(), PerguntaMidia};
        if (falhaAoIniciar)
            esperadas << QStringLiteral("Arquivo não existe.");
        QCOMPARE(amb->mensagens().textos(), esperadas);
        const Mensagem pergunta = amb->mensagens().mostradas().at(1);
        QCOMPARE(pergunta.botoes, Botoes::SimNao);
        QCOMPARE(pergunta.icone, Icone::Nenhum);
        QCOMPARE(pergunta.titulo, QStringLiteral("Aviso do Sistema"));
        QVERIFY(QFileInfo(midia()).isFile());
    }

    // The real starter: a client folder without the program gives "Arquivo não existe." after
    // Yes; a program there is started apart with exactly one argument, the media path whole.
    void clienteIniciadoDeVerdade_data()
    {
        QTest::addColumn<bool>("comPrograma");
        QTest::newRow("sem o programa") << false;
        QTest::newRow("com o programa") << true;
    }
    void clienteIniciadoDeVerdade()
    {
        QFETCH(bool, comPrograma);
        const QString cliente = raiz->filePath(QStringLiteral("cliente ruv"));
        instalarCliente(cliente);
        const QString marca = raiz->filePath(QStringLiteral("argumentos"));
        if (comPrograma) {
            const QString programa = executavelRUV(cliente);
            QVERIFY(midGravar(programa, QStringLiteral("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"%1.tmp\" && mv \"%1.tmp\" \"%1\"\n")
                                            .arg(marca).toUtf8()));
            QVERIFY(QFile::setPermissions(programa, QFile::permissions(programa) | QFileDevice::ExeOwner));
        }
        IniciadorProcesso real;
        EntregaMidia entrega(gerador, real);
        amb->mensagens().responder(Resposta::Ok);
        amb->mensagens().responder(Resposta::Sim);
        QVERIFY(entregar(entrega, escolhida()));
        QVERIFY(QFileInfo(midia()).isFile());
        if (comPrograma) {
            QCOMPARE(amb->mensagens().textos(), (QStringList{SucessoMidia + midia(), PerguntaMidia}));
            QTRY_VERIFY(QFileInfo::exists(marca));
            QCOMPARE(QString::fromUtf8(midLer(marca)), QStringLiteral("1|") + midia());
        } else {
            QCOMPARE(amb->mensagens().textos(),
                     (QStringList{SucessoMidia + midia(), PerguntaMidia, QStringLiteral("Arquivo não existe.")}));
            QCOMPARE(amb->mensagens().mostradas().at(2).botoes, Botoes::RepetirCancelar);
        }
    }

    // A library that fails with an error of its own (one that cannot be loaded, say): the general
    // file message with its description; nothing further is asked.
    void bibliotecaComErro()
    {
        class Quebrada : public GeradorMidia {
            int GerarMidiaRUV(ArgumentosMidia &) override { throw std::runtime_error("biblioteca ausente"); }
        } quebrada;
        EntregaMidia entrega(quebrada, iniciador);
        QVERIFY(!entregar(entrega, escolhida()));
        QCOMPARE(amb->mensagens().textos(),
                 QStringList{QStringLiteral("Problemas na unidade selecionada.\rErro biblioteca ausente ocorreu.")});
    }

    // Qt's file errors in the terms of the message table, and each case's message.
    void errosDeArquivo_data()
    {
        QTest::addColumn<int>("erro");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("texto");
        QTest::newRow("exclusão recusada") << int(QFileDevice::RemoveError) << "Is a directory" << AcessoMidia;
        QTest::newRow("disco cheio") << int(QFileDevice::WriteError) << qt_error_string(ENOSPC)
                                     << QStringLiteral("Disco Cheio.");
        QTest::newRow("escrita") << int(QFileDevice::WriteError) << "Input/output error"
                                 << QStringLiteral("Erro de Dispositivo de I/O.");
        QTest::newRow("arquivos demais") << int(QFileDevice::ResourceError) << qt_error_string(EMFILE)
                                         << QStringLiteral("Erro de Dispositivo de I/O.");
        QTest::newRow("abrir, inexistente") << int(QFileDevice::OpenError) << qt_error_string(ENOENT)
                                            << QStringLiteral("Arquivo não existe.");
        QTest::newRow("abrir, sem permissão") << int(QFileDevice::OpenError) << qt_error_string(EACCES)
                                              << QStringLiteral("Permissão negada/Disquete protegido contra gravação.");
        QTest::newRow("outro") << int(QFileDevice::UnspecifiedError) << "xyz"
                               << QStringLiteral("Problemas na unidade selecionada.\rErro xyz ocorreu.");
        QTest::newRow("nenhum") << int(QFileDevice::NoError) << "" << "";
    }
    void errosDeArquivo()
    {
        QFETCH(int, erro);
        QFETCH(QString, descricao);
        QFETCH(QString, texto);
        QCOMPARE(textoErroArquivo(erroDeArquivo(QFileDevice::FileError(erro), descricao)), texto);
    }

    void textosDosCasos_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("texto");
        QTest::newRow("52") << 52 << QStringLiteral("Nome/Número do Arquivo inválido.");
        QTest::newRow("64") << 64 << QStringLiteral("descrição própria");
        QTest::newRow("68") << 68 << QStringLiteral("Dispositivo não disponivel.");
        QTest::newRow("71") << 71 << QStringLiteral("Dispositivo não está pronto./Disco ausente.");
    }
    void textosDosCasos()
    {
        QFETCH(int, caso);
        QFETCH(QString, texto);
        QCOMPARE(textoErroArquivo(ErroPendente{ErroArquivo(caso), QStringLiteral("descrição própria")}), texto);
    }

    // No pending error: no box and no answer. A pending one: one box, the button pressed answered.
    void trataRetorno()
    {
        QVERIFY(!Trata_retorno(ErroPendente{}).has_value());
        QVERIFY(amb->mensagens().mostradas().isEmpty());
        amb->mensagens().responder(Resposta::Repetir);
        const std::optional<Resposta> botao = Trata_retorno(ErroPendente{ErroArquivo::DiscoCheio, QString()});
        QVERIFY(botao.has_value());
        QCOMPARE(*botao, Resposta::Repetir);
        QCOMPARE(amb->mensagens().textos(), QStringList{QStringLiteral("Disco Cheio.")});
    }
};

PELK_TESTE_SEM_JANELAS(TstEntregaMidia)
#include "tst_entrega_midia.moc"
