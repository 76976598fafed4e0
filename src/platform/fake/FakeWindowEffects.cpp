#include "platform/fake/FakeWindowEffects.h"

namespace vantor::platform {

bool FakeWindowEffects::compositorActive(const QWindow&) const
{
    return m_compositor;
}

void FakeWindowEffects::setInputShape(QWindow& window, const QRegion& region)
{
    m_inputShapes.append({&window, region});
}

} // namespace vantor::platform
