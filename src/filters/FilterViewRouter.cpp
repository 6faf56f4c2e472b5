#include "FilterViewRouter.h"

FilterViewRouter::FilterViewRouter(QObject* root, ImagePicking pickImage)
    : m_root(root)
    , m_pickImage(std::move(pickImage))
{
}

void FilterViewRouter::pickImage(ImagePickerDelegate& delegate) const
{
    if (m_root && m_pickImage)
        m_pickImage(m_root.data(), delegate);
}
