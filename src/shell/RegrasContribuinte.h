#pragma once
// What the taxpayer registration accepts: the filter on every typed character, the checks
// run when a box is left and the complete check before a save. Plain functions over the
// boxes' texts, so the form and the tests share one definition.
#include <QChar>
#include <QString>
#include <optional>

namespace pelk::regras {

// The registration boxes that have rules of their own.
enum class Caixa { Insc, CNPJ, CNAE, DDDFone, NumFone, DDDFax, NumFax, Nome, Email };

// Messages (shown with the warning icon under TituloAviso, the e-mail one under TituloErroEmail).
inline const QString TituloAviso = QStringLiteral("Aviso do Sistema");
inline const QString TituloErroEmail = QStringLiteral("Erro");
inline const QString MsgIEInvalida = QStringLiteral("Inscrição Estadual Inválida !");
inline const QString MsgCnpjInvalido = QStringLiteral(" CNPJ/CPF Inválido !");
inline const QString MsgDDDInvalido = QStringLiteral("DDD inválido ! Deve seguir o padrão com 2(dois) números.");
inline const QString MsgFoneInvalido =
    QStringLiteral("Telefone inválido ! Deve seguir o padrão com 8(oito) números.");
inline const QString MsgInformeIE = QStringLiteral("Informe a Inscrição Cadastral do Contribuinte");
inline const QString MsgIEForaDoEstado = QStringLiteral("Informe a Inscrição Cadastral do Ardena");
inline const QString MsgInformeCnpj = QStringLiteral("Informe o CNPJ/CPF do Contribuinte");
inline const QString MsgInformeNome = QStringLiteral("Informe a Razão Social do Contribuinte");
inline const QString MsgInformeDDD = QStringLiteral("Informe o DDD do Telefone para contato");
inline const QString MsgInformeFone = QStringLiteral("Informe o Número de Telefone para contato");
inline const QString MsgInformeEmail = QStringLiteral("Informe o Email para contato");
inline const QString MsgEmailInvalido =
    QStringLiteral("Email Inválido. Verifique se o email foi digitado corretamente.");

// Lowest phone numbers: when a phone or fax box is left, and in the check before a save.
constexpr qint64 FoneMinimoAoSair = 21000000;
constexpr qint64 FoneMinimoAoGravar = 19999999;

// The character a box keeps for a typed one, given the box's text before the key: the
// character itself, its upper- or lower-case form, or a null QChar when it is discarded.
// Backspace is character 8; keys that type no character never reach this filter.
QChar filtrarTecla(Caixa caixa, const QString &textoAtual, QChar tecla);

// The text a box shows when it gets the focus (IE, CNPJ/CPF and CNAE show their digits).
QString aoReceberFoco(Caixa caixa, const QString &texto);

// IE check digit: nine digits, and the text ends in the check digit of the first eight.
bool ieValida(const QString &texto);

// CNPJ/CPF check: 11 digits (CPF) or 14 (CNPJ) with correct check digits. Whatever the
// outcome, `texto` says what the box shows afterwards (its digits masked by their length).
struct ResultadoCnpj {
    bool valido = false;
    QString texto;
};
ResultadoCnpj VerificaTxtCNPJ(const QString &texto);

// Phone DDD: at least two characters worth at least 11.
bool ValidarDDD(const QString &texto);
// Phone number: at least eight characters worth at least `minimo`.
bool ValidarFone(const QString &texto, qint64 minimo = FoneMinimoAoSair);
// E-mail: exactly one at sign and none of " , blank ' ! ? (after trimming).
bool ValidaEmail(const QString &texto);

// The CNAE box when left: a number is padded with zeros to seven digits; any other text
// (the empty one included) stays as it is.
QString formatarCNAE(const QString &texto);

// The boxes the save check reads. It may rewrite `cnpj` (the check masks it).
struct DadosContribuinte {
    QString insc, cnpj, nome, dddFone, numFone, email;
};
struct Falha {
    Caixa caixa;
    QString mensagem;
    QString titulo;
};
// The first refused entry, in the order the user should fix them; none when all pass.
std::optional<Falha> ValidaDados(DadosContribuinte &dados);

// Incentive law (column KOMR): the option ticked under "Incentivos Fiscais", or 2 (none).
qint16 codigoIncentivo(bool incentivoMarcado, int opcaoSelecionada);
// The option a stored code selects: 1, 3 or 4; 0 for every other code (box left clear).
int opcaoDoIncentivo(qint16 codigo);

// The regime text of the taxpayer list (column TIPO); empty for codes without one.
QString textoRegime(const QString &tipo);

}  // namespace pelk::regras
