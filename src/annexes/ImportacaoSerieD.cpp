#include "ImportacaoSerieD.h"
#include "PELK_SerieD_Detalhe.h"

#include "Erro.h"
#include "LeituraCampos.h"
#include "Mensagens.h"
#include "ModPelk.h"
#include "PercursoArquivo.h"

#include <QFile>

namespace pelk::anexos {

using namespace importacao;
using namespace importacao::leitura;

namespace {

const QChar CR = QLatin1Char('\r');
const QString Aviso = QStringLiteral("Aviso do Sistema");
const QString TituloLayout = QStringLiteral("Erro na Importação Arquivo Serie D");
const QString MsgDuplicada = QStringLiteral("Existe registro duplicado de Nota Fiscal no Arquivo");

// Header fields whose text is no number: the import's general failure, with where it lies.
const QString RotuloVersao = QStringLiteral("Versão do layout (posição 2 a 5)");
const QString RotuloIE = QStringLiteral("Inscrição Estadual (posição 14 a 22)");
const QString RotuloPeriodo = QStringLiteral("Período (posição 23 a 28)");

// The fields of a "D" line in the order they are read; that order decides which one a broken
// line is blamed on.
struct CampoD {
    int ini, fim;
    QString rotulo;
};
const CampoD Modelo{2, 3, QStringLiteral("Modelo (posição 2 a 3)")};
const CampoD Serie{4, 5, QStringLiteral("Serie (posição 4 a 5)")};
const CampoD SubSerie{6, 7, QStringLiteral("SubSerie (posição 6 a 7)")};
const CampoD NumeroNF{16, 22, QStringLiteral("Nº Nota Fiscal (posição 16 a 22)")};
const CampoD Data{8, 15, QStringLiteral("Data Emissão (posição 8 a 15)")};
const CampoD Contabil{23, 37, QStringLiteral("Valor Contabil (posição 23 a 37)")};
const CampoD Base{38, 52, QStringLiteral("Base Calculo (posição 38 a 52)")};
const CampoD Icms{53, 67, QStringLiteral("Valor ICMS posição 53 a 67)")};
const CampoD Isentas{68, 82, QStringLiteral("Valor Isentas (posição 68 a 82)")};
const CampoD Outras{83, 97, QStringLiteral("Valor Outras (posição 83 a 97)")};
const CampoD CpfCnpj{98, 111, QStringLiteral("CPF ou CNPJ (posição 98 a 111)")};

// A field of a "D" line that is missing or not what it must be.
struct CampoInvalido {
    QString motivo;
};

QString falhaLinha(int linha, const QString &texto, bool registroH = false)
{
    return QStringLiteral("Erro na Importação do Arquivo, ") + (registroH ? QStringLiteral("registro H - ") : QString())
        + QStringLiteral("linha ") + QString::number(linha) + CR + texto;
}

// Blanks around the digits are allowed; anything else in the field is not.
QString digitosCampo(const Campos &c, int ini, int fim)
{
    if (c.tamanho() < fim)
        return QString();
    QString t = c.texto(ini, fim);
    while (t.startsWith(QLatin1Char(' ')))
        t.remove(0, 1);
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return soDigitos(t) ? t : QString();
}

QString textoD(const Campos &c, const CampoD &campo)
{
    if (c.tamanho() < campo.fim)
        throw CampoInvalido{QStringLiteral("linha curta")};
    return ModPelk::Trim(c.texto(campo.ini, campo.fim));
}

qint64 numeroD(const Campos &c, const CampoD &campo)
{
    const QString d = digitosCampo(c, campo.ini, campo.fim);
    if (d.isEmpty())
        throw CampoInvalido{QStringLiteral("não numérico")};
    return d.toLongLong();
}

Moeda valorD(const Campos &c, const CampoD &campo)
{
    const Moeda m = Moeda::deCentavos(numeroD(c, campo));
    if (!m.dentroDoLimite())
        throw CampoInvalido{QStringLiteral("valor acima do limite")};
    return m;
}

// One invoice as the line gives it.
struct NotaD {
    QString modelo, serie, subSerie;
    qint64 numero = 0;
    QString data;   // DD/MM/YYYY as written, a day of the calendar or not
    Moeda contabil, base, icms, isentas, outras;
    qint64 cpfCnpj = 0;
};

class SerieD {
public:
    SerieD(QFile &arquivo, const ChaveDeclaracao &chave, const Progresso &progresso)
        : m_arq(arquivo), m_chave(chave), m_progresso(progresso)
    {
    }
    Resultado executar();

private:
    void linha(const QByteArray &bytes);
    void cabecalho(const Campos &c);
    qint64 numeroCabecalho(const Campos &c, int ini, int fim, const QString &rotulo);
    void linhaD(const Campos &c);
    NotaD lerNota(const Campos &c, QString &rotulo) const;
    void gravar(const NotaD &n);
    [[noreturn]] void falhaCabecalho(const QString &campo, const QString &mensagem);
    [[noreturn]] void falhaLayout(const QString &rotulo, const QString &motivo);
    Resultado recusado(const Recusa &recusa) const;

    QFile &m_arq;
    const ChaveDeclaracao m_chave;
    const Progresso &m_progresso;
    int m_linha = 0;
    bool m_falhaCabecalho = false;
    bool m_erroCabecalho = false;   // a header field that is no number
    PELK_SerieD_Detalhe m_nota;
};

void SerieD::falhaCabecalho(const QString &campo, const QString &mensagem)
{
    m_falhaCabecalho = true;
    throw Recusa{campo, mensagem};
}

qint64 SerieD::numeroCabecalho(const Campos &c, int ini, int fim, const QString &rotulo)
{
    const QString d = digitosCampo(c, ini, fim);
    if (d.isEmpty()) {
        m_erroCabecalho = true;
        falhaCabecalho(rotulo, MsgErroGeral + CR + QStringLiteral("Erro layout na linha ") + QString::number(m_linha)
                                   + QStringLiteral(" - registro H campo: ") + rotulo);
    }
    return d.toLongLong();
}

void SerieD::cabecalho(const Campos &c)
{
    if (c.texto(1, 1) != QLatin1String("H"))
        falhaCabecalho(QStringLiteral("registro H"),
                       falhaLinha(m_linha, QStringLiteral("Arquivo NÃO está no layout Saída Serie D Detalhe")));
    if (numeroCabecalho(c, 14, 22, RotuloIE) != m_chave.ie)
        falhaCabecalho(RotuloIE,
                       falhaLinha(m_linha, QStringLiteral("Arquivo NÃO pertence ao contribuinte selecionado")));
    if (numeroCabecalho(c, 23, 28, RotuloPeriodo) != m_chave.periodo.numero())
        falhaCabecalho(RotuloPeriodo,
                       falhaLinha(m_linha, QStringLiteral("Arquivo com Período diferente ao selecionado"), true));
    if (numeroCabecalho(c, 2, 5, RotuloVersao) <= 206)
        falhaCabecalho(RotuloVersao,
                       falhaLinha(m_linha, QStringLiteral("Versão do layout Serie D NÃO autorizado"), true));
}

void SerieD::falhaLayout(const QString &rotulo, const QString &motivo)
{
    MsgBox(QStringLiteral("Arquivo com conteúdo inválido. Erro layout na linha ") + QString::number(m_linha)
               + QStringLiteral(" - tipo D campo: ") + rotulo,
           Botoes::Ok, Icone::Critico, TituloLayout);
    throw Recusa{rotulo, motivo};
}

NotaD SerieD::lerNota(const Campos &c, QString &rotulo) const
{
    NotaD n;
    rotulo = Modelo.rotulo;
    n.modelo = textoD(c, Modelo);
    rotulo = Serie.rotulo;
    n.serie = textoD(c, Serie);
    rotulo = SubSerie.rotulo;
    n.subSerie = textoD(c, SubSerie);
    rotulo = NumeroNF.rotulo;
    n.numero = numeroD(c, NumeroNF);
    rotulo = Data.rotulo;
    // Digits in the date's place are required; whether they name a day is left to the ranges,
    // which no impossible day matches (the line is then passed over).
    const QString d = c.tamanho() < Data.fim ? QString() : c.texto(Data.ini, Data.fim);
    if (d.size() != 8 || !soDigitos(d))
        throw CampoInvalido{QStringLiteral("data inválida")};
    n.data = d.mid(6, 2) + QLatin1Char('/') + d.mid(4, 2) + QLatin1Char('/') + d.left(4);
    rotulo = Contabil.rotulo;
    n.contabil = valorD(c, Contabil);
    rotulo = Base.rotulo;
    n.base = valorD(c, Base);
    rotulo = Icms.rotulo;
    n.icms = valorD(c, Icms);
    rotulo = Isentas.rotulo;
    n.isentas = valorD(c, Isentas);
    rotulo = Outras.rotulo;
    n.outras = valorD(c, Outras);
    rotulo = CpfCnpj.rotulo;
    n.cpfCnpj = numeroD(c, CpfCnpj);
    rotulo.clear();
    return n;
}

void SerieD::gravar(const NotaD &n)
{
    m_nota.setChave(m_chave);
    m_nota.setModelo(n.modelo);
    m_nota.setSerie(n.serie);
    m_nota.setSubSerie(n.subSerie);
    m_nota.setNumeroNF(double(n.numero));
    m_nota.setDataEmissao(n.data);
    m_nota.setValContabil(n.contabil);
    m_nota.setValBaseCalculo(n.base);
    m_nota.setValICMSRetido(n.icms);
    m_nota.setValIsentas(n.isentas);
    m_nota.setValOutras(n.outras);
    m_nota.setCPFCNPJ(double(n.cpfCnpj));

    const QString numero = QString::number(n.numero);
    // Invoices that no live range of the sheet covers are not the annex's: passed over (an
    // impossible day or an empty model or series included).
    if (!m_nota.ValidaExisteSerieD(m_chave, n.modelo, n.serie, n.subSerie, n.data, numero))
        return;
    // Whether the copy is an earlier line of this file or an invoice already in the annex, the
    // file does not fit the annex.
    PELK_SerieD_Detalhe existente;
    if (existente.Buscar(m_chave, n.modelo, n.serie, n.subSerie, n.data, numero, 1)) {
        MsgBox(MsgDuplicada, Botoes::Ok, Icone::Informacao, Aviso);
        throw Recusa{NumeroNF.rotulo, QStringLiteral("nota fiscal duplicada")};
    }
    // A refusal has been shown by the statement runner.
    if (!m_nota.Incluir_Dados())
        throw Recusa{NumeroNF.rotulo, QStringLiteral("nota fiscal não gravada")};
}

void SerieD::linhaD(const Campos &c)
{
    QString rotulo;
    NotaD n;
    try {
        n = lerNota(c, rotulo);
    } catch (const CampoInvalido &e) {
        falhaLayout(rotulo, e.motivo);
    }
    try {
        gravar(n);
    } catch (const Recusa &) {
        throw;
    } catch (const ProgramaEncerrado &) {
        throw;
    } catch (...) {
        // An error of the record class while the invoice was being stored: the line fails the
        // same way a broken field does, naming no field.
        falhaLayout(QString(), QStringLiteral("erro ao gravar a nota fiscal"));
    }
}

void SerieD::linha(const QByteArray &bytes)
{
    const Campos c(bytes);
    if (m_linha == 1) {
        cabecalho(c);
        return;
    }
    // Only invoice lines are read; any other line (a second header too) only counts.
    if (c.texto(1, 1) == QLatin1String("D"))
        linhaD(c);
}

Resultado SerieD::recusado(const Recusa &recusa) const
{
    Resultado r;
    r.fim = m_erroCabecalho ? FimImportacao::Erro : FimImportacao::FalhaLinha;
    r.linha = m_linha;
    r.campo = recusa.campo;
    r.mensagem = m_falhaCabecalho
        ? recusa.motivo
        : falhaLinha(m_linha, QStringLiteral("Serão removidas as informações já importadas"));
    return r;
}

Resultado SerieD::executar()
{
    EtapasImportacao etapas;
    etapas.linha = [this](const QByteArray &b) { linha(b); };
    etapas.recusada = [this](const Recusa &recusa) { return recusado(recusa); };
    etapas.aoFim = []() -> std::optional<Resultado> { return std::nullopt; };
    Resultado r = percorrerArquivo(m_arq, m_progresso, m_linha, etapas);
    if (r.ok())
        r.linha = m_linha;
    return r;
}

}  // namespace

Resultado importarArquivoSerieD(const QString &caminho, const ChaveDeclaracao &chave, const Progresso &progresso)
{
    Resultado r;
    QFile arquivo(caminho);
    // A file that is gone is reported as unreadable; opening it must not create it.
    if (!arquivo.exists() || !arquivo.open(QIODevice::ReadOnly)) {
        r.mensagem = MsgErroGeral;
        return r;
    }
    if (arquivo.size() == 0) {
        r.fim = FimImportacao::ArquivoVazio;
        r.mensagem = MsgVazio;
        return r;
    }
    SerieD importacao(arquivo, chave, progresso);
    return importacao.executar();
}

}  // namespace pelk::anexos
