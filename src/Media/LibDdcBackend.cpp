#include "Media/DdcBackend.h"

#include <QLoggingCategory>
#include <ddcutil_c_api.h>
#include <mutex>

Q_LOGGING_CATEGORY(lcDdc, "quillanthor.media.ddc", QtWarningMsg)

namespace {

constexpr DDCA_Vcp_Feature_Code kLuminance = 0x10;

// DDC/CI through libddcutil, which frames, times and retries the I2C exchanges.
class LibDdcBackend final : public DdcBackend
{
public:
    ~LibDdcBackend() override { release(); }

    int monitorCount() override
    {
        std::lock_guard lock(m_mutex);
        release();
        DDCA_Display_Info_List *list = nullptr;
        if (ddca_get_display_info_list2(false, &list) != 0 || !list) {
            qCDebug(lcDdc) << "no DDC monitors";
            return 0;
        }
        for (int i = 0; i < list->ct; ++i)
            m_refs.append(list->info[i].dref);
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
        const DDCA_Status status = ddca_get_non_table_vcp_value(handle, kLuminance, &value);
        ddca_close_display(handle);
        if (status != 0)
            return std::nullopt;
        return Luminance{(value.sh << 8) | value.sl, (value.mh << 8) | value.ml};
    }

    bool writeLuminance(int monitor, int value) override
    {
        std::lock_guard lock(m_mutex);
        DDCA_Display_Handle handle = open(monitor);
        if (!handle)
            return false;
        const DDCA_Status status =
            ddca_set_non_table_vcp_value(handle, kLuminance, quint8((value >> 8) & 0xFF), quint8(value & 0xFF));
        ddca_close_display(handle);
        return status == 0;
    }

private:
    DDCA_Display_Handle open(int monitor)
    {
        if (monitor < 0 || monitor >= m_refs.size())
            return nullptr;
        DDCA_Display_Handle handle = nullptr;
        return ddca_open_display2(m_refs[monitor], false, &handle) == 0 ? handle : nullptr;
    }
    void release()
    {
        m_refs.clear();
        if (m_list)
            ddca_free_display_info_list(m_list);
        m_list = nullptr;
    }

    std::recursive_mutex m_mutex;
    DDCA_Display_Info_List *m_list = nullptr;
    QList<DDCA_Display_Ref> m_refs;
};

} // namespace

std::unique_ptr<DdcBackend> DdcBackend::create()
{
    return std::make_unique<LibDdcBackend>();
}
