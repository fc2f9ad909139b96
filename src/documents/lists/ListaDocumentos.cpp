#include "ListaDocumentos.h"

#include "Dec0003.h"
#include "Erro.h"
#include "ModPelk.h"
#include "Moeda.h"

#include <QEvent>
#include <QTreeView>

namespace pelk::documentos {

namespace {

const QString ChaveColuna = QStringLiteral("ChaveDocumento");
// A key is kept as one text: a mark, then its parts joined by the unit separator, characters
// no box lets the user type.
const QChar Marca(0x1E);
const QChar Separador(0x1F);

QString codificar(const ChaveDocumento &chave)
{
    return chave.isEmpty() ? QString() : Marca + chave.join(Separador);
}

ChaveDocumento decodificar(const QString &texto)
{
    if (!texto.startsWith(Marca))
        return {};
    return texto.mid(1).split(Separador);
}

class RepartirAoMostrar : public QObject {
public:
    RepartirAoMostrar(ListView *lista, std::function<void()> depois)
        : QObject(lista), m_lista(lista), m_depois(std::move(depois))
    {
    }
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == m_lista && evento->type() == QEvent::Show) {
            m_lista->removeEventFilter(this);
            // Once the layout has given the list its width.
            QMetaObject::invokeMethod(this, [this] { repartir(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void repartir()
    {
        QList<int> visiveis;
        for (int c = 0; c < m_lista->columnCount(); ++c)
            if (!m_lista->isColumnHidden(c))
                visiveis.append(c);
        if (!visiveis.isEmpty()) {
            const int n = qMin(int(visiveis.size()), 8);
            const int largura = (m_lista->viewport()->width() - m_lista->pixelsFromTwips(50)) / n - 1;
            for (int c : visiveis)
                m_lista->setColumnWidth(c, qMax(40, largura));
        }
        if (m_depois)
            m_depois();
        deleteLater();
    }

    ListView *m_lista;
    std::function<void()> m_depois;
};

}  // namespace

void repartirColunasAoMostrar(ListView *lista, std::function<void()> depois)
{
    if (lista)
        lista->installEventFilter(new RepartirAoMostrar(lista, std::move(depois)));
}

int colunaChave(ListView *lista)
{
    if (!lista)
        return -1;
    const int propria = lista->columnIndex(ChaveColuna);
    if (propria >= 0)
        return propria;
    // Not before the list has its columns: the key column comes after them.
    if (lista->columnCount() == 0)
        return -1;
    for (int c = lista->columnCount() - 1; c >= 0; --c)
        if (lista->columnTitle(c).isEmpty() && lista->isColumnHidden(c))
            return c;
    lista->addColumn(ChaveColuna, QString(), 0);
    return lista->columnCount() - 1;
}

ChaveDocumento chaveDaLinha(ListView *lista, int linha)
{
    if (!lista || linha < 0 || linha >= lista->rowCount())
        return {};
    const int coluna = colunaChave(lista);
    return coluna < 0 ? ChaveDocumento() : decodificar(lista->text(linha, coluna));
}

int linhaDaChave(ListView *lista, const ChaveDocumento &chave)
{
    const int coluna = colunaChave(lista);
    if (coluna < 0 || chave.isEmpty())
        return -1;
    return lista->findRow(coluna, codificar(chave), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

PreenchimentoLista::PreenchimentoLista(ListView *lista, int icone) : m_lista(lista), m_icone(icone)
{
    m_colunaChave = colunaChave(lista);
    if (!m_lista)
        return;
    m_lista->beginBatch();
    m_lista->clear();
}

PreenchimentoLista::~PreenchimentoLista()
{
    if (m_lista)
        m_lista->endBatch();
}

void PreenchimentoLista::adicionar(const QStringList &valores, const ChaveDocumento &chave)
{
    if (!m_lista)
        return;
    bool separador = false;
    for (const QString &v : valores)
        separador = separador || v.contains(QLatin1Char(';'));
    int linha = -1;
    if (!separador) {
        ModPelk::Preenche_List_View(m_lista, valores.join(QLatin1Char(';')) + QLatin1Char(';'), qint16(m_icone));
        // Inside the batch the row lands at the end.
        linha = m_lista->rowCount() - 1;
    } else {
        linha = m_lista->addRow(valores.value(0));
        m_lista->setSmallIcon(linha, m_icone);
        for (int i = 1; i < valores.size() && i < m_lista->columnCount(); ++i)
            m_lista->setText(linha, i, valores.at(i));
    }
    if (linha >= 0 && m_colunaChave >= 0)
        m_lista->setText(linha, m_colunaChave, codificar(chave));
    ++m_linhas;
}

bool percorrerDeclaracao(formulario::Dec0003 &f, const QString &procedimento, const QString &sql,
                         const std::function<void(const Recordset &)> &linha)
{
    bool ok = true;
    Recordset rs;
    try {
        const formulario::ChaveDeclaracao k = f.chave();
        ok = ModPelk::AbreTabela(sql, rs, k.parametros()) || rs.aberto();
    } catch (...) {
        tratarErroSuporte(QStringLiteral("Dec0003"), procedimento, __LINE__);
        ok = false;
    }
    for (; rs.aberto() && !rs.eof(); rs.moveNext()) {
        try {
            linha(rs);
        } catch (...) {
            tratarErroSuporte(QStringLiteral("Dec0003"), procedimento, __LINE__);
        }
    }
    ModPelk::FechaRS(rs);
    return ok;
}

QString valorLista(const QVariant &v)
{
    return v.isNull() ? QString() : Moeda::deVariant(v).padrao();
}

}  // namespace pelk::documentos
