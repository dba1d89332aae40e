#include "Platform/BulletinSignal.h"

std::unique_ptr<BulletinSignal> BulletinSignal::create()
{
    return std::make_unique<UnavailableBulletinSignal>();
}
