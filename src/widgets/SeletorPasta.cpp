#include "SeletorPasta.h"

#include "Mensagens.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeView>

namespace pelk {

SeletorPasta::SeletorPasta(QWidget *pai, AposRecusa aposRecusa, QObject *dono)
    : QObject(dono ? dono : pai), m_aposRecusa(aposRecusa)
{
    m_unidades = new QComboBox(pai);
    m_unidades->setObjectName(QStringLiteral("drvDestino"));
    // A volume's path can be long (a mount point deep in the tree): it does not set the width of
    // the box, and so of the form that holds it.
    m_unidades->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_unidades->setMinimumContentsLength(12);
    m_arvore = new QTreeView(pai);
    m_arvore->setObjectName(QStringLiteral("drtDestino"));
    m_modelo = new QFileSystemModel(this);
    m_modelo->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_arvore->setModel(m_modelo);
    for (int c = 1; c < m_modelo->columnCount(); ++c)
        m_arvore->hideColumn(c);
    m_arvore->setHeaderHidden(true);

    connect(m_unidades, &QComboBox::activated, this, [this] { unidadeEscolhida(); });
    connect(m_arvore->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { pastaEscolhida(); });
    // The folders are read in the background: show the chosen one once its parent is read.
    connect(m_modelo, &QFileSystemModel::directoryLoaded, this, [this] {
        m_arvore->scrollTo(m_arvore->currentIndex(), QAbstractItemView::PositionAtCenter);
    });
}

QStringList SeletorPasta::unidadesDisponiveis()
{
    QStringList lista;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady())
            continue;
        const QString raiz = v.rootPath();
        if (QFileInfo(raiz).isDir() && !lista.contains(raiz))
            lista << raiz;
    }
    const QString daCasa = QStorageInfo(QDir::homePath()).rootPath();
    if (!daCasa.isEmpty() && !lista.contains(daCasa))
        lista << daCasa;
    if (lista.isEmpty())
        lista << QDir::rootPath();
    lista.sort();
    return lista;
}

void SeletorPasta::iniciar()
{
    const QStringList lista = unidadesDisponiveis();
    m_unidades->clear();
    m_unidades->addItems(lista);
    m_unidadeAtual = QStorageInfo(QDir::homePath()).rootPath();
    m_unidades->setCurrentIndex(qMax(0, int(lista.indexOf(m_unidadeAtual))));
    const QString raiz = m_unidades->currentText();
    m_modelo->setRootPath(raiz);
    m_arvore->setRootIndex(m_modelo->index(raiz));
    const QModelIndex casa = m_modelo->index(QDir::homePath());
    for (QModelIndex p = casa.parent(); p.isValid(); p = p.parent())
        m_arvore->expand(p);
    m_arvore->setCurrentIndex(casa);
    definirPasta(QDir::homePath());
}

void SeletorPasta::unidadeEscolhida()
{
    const QString unidade = m_unidades->currentText();
    if (unidade == m_unidadeAtual)
        return;
    const QFileInfo info(unidade);
    if (!info.isDir() || !info.isReadable()) {
        if (m_aposRecusa != AposRecusa::VoltaSemAviso)
            MsgBox(QStringLiteral("Driver vazio ou inoperante, por favor selecione outro driver."), Botoes::Ok,
                   Icone::Exclamacao, QStringLiteral("Aviso do Sistema"));
        if (m_aposRecusa != AposRecusa::MantemUnidade) {
            const QSignalBlocker bloqueio(m_unidades);
            m_unidades->setCurrentIndex(qMax(0, m_unidades->findText(m_unidadeAtual)));
        }
        return;
    }
    m_unidadeAtual = unidade;
    m_modelo->setRootPath(unidade);
    const QModelIndex raiz = m_modelo->index(unidade);
    m_arvore->setRootIndex(raiz);
    m_arvore->setCurrentIndex(raiz);
    definirPasta(unidade);
}

void SeletorPasta::pastaEscolhida()
{
    const QModelIndex i = m_arvore->currentIndex();
    if (i.isValid())
        definirPasta(m_modelo->filePath(i));
}

int SeletorPasta::alturaPastas(int linhas) const
{
    const int linha = qMax(m_arvore->fontMetrics().height(), m_arvore->style()->pixelMetric(QStyle::PM_SmallIconSize)) + 4;
    return linhas * linha + 2 * m_arvore->frameWidth();
}

void SeletorPasta::definirPasta(const QString &pasta)
{
    const QString nativa = QDir::toNativeSeparators(pasta);
    if (nativa == m_pasta)
        return;
    m_pasta = nativa;
    emit pastaAlterada(m_pasta);
}

}  // namespace pelk
