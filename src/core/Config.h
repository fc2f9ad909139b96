#pragma once
// Where the installation keeps its files and settings: one data folder per user
// (the database, the settings file, default folders), resolved once.
#include <QString>
#include <QVariant>
#include <QDate>

class QSettings;

namespace pelk {

// The data folder (created when missing; always 0700). QStandardPaths' application-data
// location, so tests that enable QStandardPaths' test mode get a folder of their own.
QString pastaDados();
// Path of the database file in the data folder.
QString caminhoBanco();
// The lock file that keeps a second instance of the program off the same database.
QString caminhoTrava();
// The installation's settings (an INI file in the data folder).
QSettings &configuracoes();
QVariant configuracao(const QString &chave, const QVariant &padrao = QVariant());
// The same, read again from the file first: a setting the user edits in the file while the
// program runs takes effect at its next use.
QVariant configuracaoDoArquivo(const QString &chave, const QVariant &padrao = QVariant());
// Path of the settings file (PELK.ini in the data folder).
QString caminhoConfiguracao();
void gravarConfiguracao(const QString &chave, const QVariant &valor);
// Keeps a second instance of the program off the data folder (and its database): the lock
// file is taken once and held until the program ends; one left by a process that is gone is
// taken over.
enum class Trava { Obtida, EmUso, Falhou };
Trava travarPastaDados();
// True when the lock held was left behind by a run that did not end cleanly (killed, crashed,
// the machine switched off) and taken over at this start.
bool travaHerdada();
// Forget the resolved folder, its lock and the settings (tests that switch folders).
void reiniciarConfiguracao();

// Names of the settings.
namespace chaves {
inline const QString MunicipioAdicionalCodigo = QStringLiteral("MunicipioAdicional/Codigo");
inline const QString MunicipioAdicionalNome = QStringLiteral("MunicipioAdicional/Nome");
inline const QString CodigoOrgaoArrecadacao = QStringLiteral("Arrecadacao/CodigoOrgao");
inline const QString PastaClienteTransmissao = QStringLiteral("Transmissao/Diretorio");
// The order of the ten digits in which the secretariat's receipts carry the taxpayer's IE.
inline const QString TabelaTransposicao = QStringLiteral("Transmissao/TabelaTransposicao");
// The access code agreed with the media library; handed to it and never written anywhere else.
inline const QString CodigoAcessoMidia = QStringLiteral("Transmissao/CodigoAcesso");
inline const QString Calculadora = QStringLiteral("Programas/Calculadora");
// MORVI's web address, shown in the main window's status bar and in the transmission hint.
inline const QString EnderecoMorvi = QStringLiteral("Morvi/Endereco");
}  // namespace chaves

// Today's date, as the program sees it; tests may fix it.
QDate hoje();
void fixarHoje(const QDate &data);   // an invalid date returns to the system clock

}  // namespace pelk
