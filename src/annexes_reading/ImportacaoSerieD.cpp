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
constexpr Campo VersaoH{2, 5, Tipo::NumeroAparado, "Versão do layout (posição 2 a 5)"};
constexpr Campo IeH{14, 22, Tipo::NumeroAparado, "Inscrição Estadual (posição 14 a 22)"};
constexpr Campo PeriodoH{23, 28, Tipo::NumeroAparado, "Período (posição 23 a 28)"};

// The fields of a "D" line in the order they are read; that order decides which one a broken
// line is blamed on.
constexpr Campo Modelo{2, 3, Tipo::Texto, "Modelo (posição 2 a 3)"};
constexpr Campo Serie{4, 5, Tipo::Texto, "Serie (posição 4 a 5)"};
constexpr Campo SubSerie{6, 7, Tipo::Texto, "SubSerie (posição 6 a 7)"};
constexpr Campo NumeroNF{16, 22, Tipo::NumeroAparado, "Nº Nota Fiscal (posição 16 a 22)"};
constexpr Campo Data{8, 15, Tipo::Digitos, "Data Emissão (posição 8 a 15)"};
constexpr Campo Contabil{23, 37, Tipo::NumeroAparado, "Valor Contabil (posição 23 a 37)"};
constexpr Campo Base{38, 52, Tipo::NumeroAparado, "Base Calculo (posição 38 a 52)"};
constexpr Campo Icms{53, 67, Tipo::NumeroAparado, "Valor ICMS posição 53 a 67)"};
constexpr Campo Isentas{68, 82, Tipo::NumeroAparado, "Valor Isentas (posição 68 a 82)"};
constexpr Campo Outras{83, 97, Tipo::NumeroAparado, "Valor Outras (posição 83 a 97)"};
constexpr Campo CpfCnpj{98, 111, Tipo::NumeroAparado, "CPF ou CNPJ (posição 98 a 111)"};

QString falhaLinha(int linha, const QString &texto, bool registroH = false)
{
    return QStringLiteral("Erro na Importação do Arquivo, ") + (registroH ? QStringLiteral("registro H - ") : QString())
        + QStringLiteral("linha ") + QString::number(linha) + CR + texto;
}

QString textoD(const Campos &c, const Campo &campo)
{
    return ModPelk::Trim(c.texto(campo).toString());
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
    qint64 numeroCabecalho(const Campos &c, const Campo &campo);
    void linhaD(const Campos &c);
    NotaD lerNota(const Campos &c) const;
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

qint64 SerieD::numeroCabecalho(const Campos &c, const Campo &campo)
{
    try {
        return c.numero(campo);
    } catch (const Recusa &recusa) {
        m_erroCabecalho = true;
        falhaCabecalho(recusa.campo, MsgErroGeral + CR + QStringLiteral("Erro layout na linha ")
                                         + QString::number(m_linha) + QStringLiteral(" - registro H campo: ")
                                         + recusa.campo);
    }
}

void SerieD::cabecalho(const Campos &c)
{
    if (c.texto(1, 1) != QLatin1String("H"))
        falhaCabecalho(QStringLiteral("registro H"),
                       falhaLinha(m_linha, QStringLiteral("Arquivo NÃO está no layout Saída Serie D Detalhe")));
    if (numeroCabecalho(c, IeH) != m_chave.ie)
        falhaCabecalho(legenda(IeH),
                       falhaLinha(m_linha, QStringLiteral("Arquivo NÃO pertence ao contribuinte selecionado")));
    if (numeroCabecalho(c, PeriodoH) != m_chave.periodo.numero())
        falhaCabecalho(legenda(PeriodoH),
                       falhaLinha(m_linha, QStringLiteral("Arquivo com Período diferente ao selecionado"), true));
    if (numeroCabecalho(c, VersaoH) <= 206)
        falhaCabecalho(legenda(VersaoH),
                       falhaLinha(m_linha, QStringLiteral("Versão do layout Serie D NÃO autorizado"), true));
}

void SerieD::falhaLayout(const QString &rotulo, const QString &motivo)
{
    MsgBox(QStringLiteral("Arquivo com conteúdo inválido. Erro layout na linha ") + QString::number(m_linha)
               + QStringLiteral(" - tipo D campo: ") + rotulo,
           Botoes::Ok, Icone::Critico, TituloLayout);
    throw Recusa{rotulo, motivo};
}

// The first field that does not read refuses the line under its caption.
NotaD SerieD::lerNota(const Campos &c) const
{
    NotaD n;
    n.modelo = textoD(c, Modelo);
    n.serie = textoD(c, Serie);
    n.subSerie = textoD(c, SubSerie);
    n.numero = c.numero(NumeroNF);
    // Digits in the date's place are required; whether they name a day is left to the ranges,
    // which no impossible day matches (the line is then passed over).
    const QStringView d = c.texto(Data);
    n.data = d.mid(6, 2).toString();
    n.data += QLatin1Char('/');
    n.data += d.mid(4, 2);
    n.data += QLatin1Char('/');
    n.data += d.left(4);
    n.contabil = c.valor(Contabil, 2);
    n.base = c.valor(Base, 2);
    n.icms = c.valor(Icms, 2);
    n.isentas = c.valor(Isentas, 2);
    n.outras = c.valor(Outras, 2);
    n.cpfCnpj = c.numero(CpfCnpj);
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
        recusar(legenda(NumeroNF), QStringLiteral("nota fiscal duplicada"));
    }
    // A refusal has been shown by the statement runner.
    if (!m_nota.Incluir_Dados())
        recusar(legenda(NumeroNF), QStringLiteral("nota fiscal não gravada"));
}

void SerieD::linhaD(const Campos &c)
{
    NotaD n;
    try {
        n = lerNota(c);
    } catch (const Recusa &recusa) {
        falhaLayout(recusa.campo, recusa.motivo);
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
    QFile arquivo(caminho);
    // A file that is gone is reported as unreadable.
    if (std::optional<Resultado> fim = abrirArquivo(arquivo, textosArquivo()))
        return *fim;
    SerieD importacao(arquivo, chave, progresso);
    return importacao.executar();
}

}  // namespace pelk::anexos
