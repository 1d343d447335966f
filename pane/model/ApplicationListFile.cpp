/*
 * Turns either the settings record or a property list on the device into one root value, so that
 * the records are looked up the same way whatever the source. read() picks the source by edition,
 * and applicationData() searches the root it kept.
 */
#include "pane/model/ApplicationListFile.h"

#include "contracts/Paths.h"
#include "device/Device.h"
#include "device/FileSystem.h"
#include "device/Process.h"
#include "foundation/PropertyList.h"
#include "pane/model/PaneEdition.h"
#include "store/PlainSettingsStore.h"

namespace kestrum {

namespace {

constexpr char applicationDataKey[] = "ApplicationData";

} // namespace

ApplicationListFile ApplicationListFile::read()
{
    if (PaneEdition::isEarlier()) {
        auto gathered = PlainSettingsStore::getObjectWithKey(applicationDataKey, false);
        // Wrapped under the key the file uses, so applicationData() needs no second path; with
        // nothing gathered the lookup in the empty dictionary finds nothing.
        return withContents(gathered
                ? foundation::Value(foundation::Dictionary { { applicationDataKey, *gathered } })
                : foundation::Value(foundation::Dictionary {}));
    }
    auto& fileSystem = device::Process::current().device().fileSystem();
    if (!fileSystem.exists(paths::applicationListFile))
        return missing();
    auto file = fileSystem.readFile(paths::applicationListFile);
    if (!file.ok())
        return withContents({});
    auto root = foundation::readPropertyList(file.bytes, foundation::Value::Type::Dictionary);
    return withContents(root ? std::move(root).value() : foundation::Value());
}

const foundation::Array* ApplicationListFile::applicationData() const
{
    // The array belongs to m_root, so keep this object alive while using the returned pointer.
    const foundation::Value* data = m_root.find(applicationDataKey);
    return data != nullptr ? data->asArray() : nullptr;
}

} // namespace kestrum
