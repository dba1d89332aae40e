/*
 * Reads and sets monitor brightness over DDC/CI through libddcutil, which is loaded at run time
 * and resolved once for the whole process. monitorCount() lists the monitors and keeps their
 * references, and it must run before the read and write calls, because those address a monitor by
 * its index in that list. Each read or write opens the display, makes one feature call and closes
 * the display again. A single mutex serializes every library call and every change to the kept
 * list.
 */
#include "Media/DdcBackend.h"

#include "Support/SharedLibrary.h"

#include <QLoggingCategory>
#include <ddcutil_c_api.h>
#include <mutex>

// QtWarningMsg makes warnings the lowest level shown by default, so the info and debug lines below
// stay silent unless the category is enabled.
Q_LOGGING_CATEGORY(lcDdc, "quillanthor.media.ddc", QtWarningMsg)

namespace {

constexpr DDCA_Vcp_Feature_Code kLuminance = 0x10;

// libddcutil is opened on first use, not linked: on loading it scans the display hardware and
// prints to standard output where there is none, which every program of ours (and the output of
// the tools) would carry otherwise.
struct DdcLibrary
{
    decltype(&ddca_get_display_info_list2) getDisplayInfoList = nullptr;
    decltype(&ddca_free_display_info_list) freeDisplayInfoList = nullptr;
    decltype(&ddca_open_display2) openDisplay = nullptr;
    decltype(&ddca_close_display) closeDisplay = nullptr;
    decltype(&ddca_get_non_table_vcp_value) getValue = nullptr;
    decltype(&ddca_set_non_table_vcp_value) setValue = nullptr;

    // The lambda runs once, on the first call, and its result is cached even when it is null. A
    // missing or incomplete library is therefore never looked for again, and every later call gets
    // the same answer.
    static const DdcLibrary *load()
    {
        static const DdcLibrary *loaded = []() -> const DdcLibrary * {
            SharedLibrary ddc("libddcutil.so.4");
            if (!ddc.isOpen()) {
                qCInfo(lcDdc) << "libddcutil not available:" << ddc.error();
                return nullptr;
            }
            // The table is a function-local static, so the returned pointer and its resolved
            // entries live until the program ends.
            static DdcLibrary library;
            ddc.resolve(library.getDisplayInfoList, "ddca_get_display_info_list2");
            ddc.resolve(library.freeDisplayInfoList, "ddca_free_display_info_list");
            ddc.resolve(library.openDisplay, "ddca_open_display2");
            ddc.resolve(library.closeDisplay, "ddca_close_display");
            ddc.resolve(library.getValue, "ddca_get_non_table_vcp_value");
            ddc.resolve(library.setValue, "ddca_set_non_table_vcp_value");
            // The library is refused if any one symbol is missing. Because of this, code holding a
            // non-null DdcLibrary calls each pointer without checking it.
            if (!ddc.complete()) {
                qCWarning(lcDdc) << "libddcutil lacks functions we use:" << ddc.missing();
                return nullptr;
            }
            return &library;
        }();
        return loaded;
    }
};

// DDC/CI through libddcutil, which frames, times and retries the I2C exchanges.
class LibDdcBackend final : public DdcBackend
{
public:
    ~LibDdcBackend() override { release(); }

    int monitorCount() override
    {
        std::lock_guard lock(m_mutex);
        // The previous list is dropped before a new one is taken, so indices always refer to the
        // latest listing. When the listing fails, m_refs stays empty and every later open()
        // returns null.
        release();
        const DdcLibrary *ddc = DdcLibrary::load();
        DDCA_Display_Info_List *list = nullptr;
        if (!ddc || ddc->getDisplayInfoList(false, &list) != 0 || !list) {
            qCDebug(lcDdc) << "no DDC monitors";
            return 0;
        }
        for (int i = 0; i < list->ct; ++i)
            m_refs.append(list->info[i].dref);
        // The list stays allocated next to the copied refs until release() frees it.
        m_list = list;
        return int(m_refs.size());
    }

    std::optional<Luminance> readLuminance(int monitor) override
    {
        std::lock_guard lock(m_mutex);
        DDCA_Display_Handle handle = open(monitor);
        if (!handle)
            return std::nullopt;
        DDCA_Non_Table_Vcp_Value value{};
        const DdcLibrary *ddc = DdcLibrary::load();
        // ddc is non-null here: open() only succeeds when m_refs is non-empty, and that needs a
        // loaded library.
        const DDCA_Status status = ddc->getValue(handle, kLuminance, &value);
        ddc->closeDisplay(handle);
        if (status != 0)
            return std::nullopt;
        // The high and low bytes are joined, the current value first and the maximum second. For
        // example sh=0, sl=75, mh=0, ml=100 gives {75, 100}, and sh=1, sl=44 gives 300.
        return Luminance{(value.sh << 8) | value.sl, (value.mh << 8) | value.ml};
    }

    bool writeLuminance(int monitor, int value) override
    {
        std::lock_guard lock(m_mutex);
        DDCA_Display_Handle handle = open(monitor);
        if (!handle)
            return false;
        const DdcLibrary *ddc = DdcLibrary::load();
        // The value is split into two bytes, so 300 is sent as 0x01 and 0x2C. Any bits above the
        // low 16 are dropped.
        const DDCA_Status status = ddc->setValue(handle, kLuminance, quint8((value >> 8) & 0xFF), quint8(value & 0xFF));
        ddc->closeDisplay(handle);
        return status == 0;
    }

private:
    // The returned handle belongs to the caller, who must close it; both callers do so right after
    // their single call.
    DDCA_Display_Handle open(int monitor)
    {
        // A monitor is only known once the library has listed it, so the library is loaded here.
        if (monitor < 0 || monitor >= m_refs.size())
            return nullptr;
        DDCA_Display_Handle handle = nullptr;
        return DdcLibrary::load()->openDisplay(m_refs[monitor], false, &handle) == 0 ? handle : nullptr;
    }
    void release()
    {
        m_refs.clear();
        if (m_list)
            DdcLibrary::load()->freeDisplayInfoList(m_list);
        m_list = nullptr;
    }

    std::recursive_mutex m_mutex;
    DDCA_Display_Info_List *m_list = nullptr;
    QList<DDCA_Display_Ref> m_refs;
};

} // namespace

// This backend is always returned, even when libddcutil is absent. In that case the absence shows
// up as zero monitors.
std::unique_ptr<DdcBackend> DdcBackend::create()
{
    return std::make_unique<LibDdcBackend>();
}
