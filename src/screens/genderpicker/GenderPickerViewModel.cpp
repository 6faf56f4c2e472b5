/*
 * Builds the Human and Pet sections of character cards, tracks the selected character and, on
 * continue, stores it, fills the shared payload and hands the payload to the router. The selection
 * starts from the stored value and changes only through selectGender, which emits genderChanged
 * only when the value really changes.
 */
#include "GenderPickerViewModel.h"

#include "models/RawValue.h"
#include "platform/Haptics.h"
#include "services/Storage.h"
#include "ui/ChoiceListModel.h"

namespace
{

Choice character(Gender gender)
{
    QString label = rawValue(gender);
    // Only the label is capitalised; the key keeps the raw value so it can be parsed back with
    // fromRawValue.
    label[0] = label[0].toUpper();
    return { .key = rawValue(gender), .name = label, .image = QStringLiteral("gender.") + rawValue(gender), .hex = {} };
}

Section group(const QString& key, const QString& title, std::initializer_list<Gender> genders)
{
    QList<Choice> characters;
    for (const Gender gender : genders)
        characters.append(character(gender));
    return { .key = key, .title = title, .items = new ChoiceListModel(std::move(characters), false) };
}

} // namespace

GenderPickerViewModel::GenderPickerViewModel(std::shared_ptr<GeneratorPayload> payload,
    std::shared_ptr<Storage> storage, std::shared_ptr<Haptics> haptics, QObject* parent)
    : QObject(parent)
    , m_gender(storage->storedValue<Gender>(storageKey))
    , m_groups(new SectionListModel(
          { group(QStringLiteral("human"), QStringLiteral("Human"), { Gender::female, Gender::male, Gender::other }),
              group(QStringLiteral("pet"), QStringLiteral("Pet"), { Gender::cat, Gender::dog }) },
          this))
    , m_payload(std::move(payload))
    , m_storage(std::move(storage))
    , m_haptics(std::move(haptics))
{
}

GenderPickerViewModel::~GenderPickerViewModel() = default;

QString GenderPickerViewModel::genderName() const
{
    return m_gender ? rawValue(*m_gender) : QString();
}

void GenderPickerViewModel::setRouter(std::unique_ptr<GenderPickerRouter> router)
{
    m_router = std::move(router);
}

void GenderPickerViewModel::selectGender(Gender gender)
{
    // Selecting the current character again emits nothing.
    if (m_gender == gender)
        return;
    m_gender = gender;
    emit genderChanged();
}

void GenderPickerViewModel::select(const QString& rawValue)
{
    // Text that names no character is ignored.
    if (const auto gender = fromRawValue<Gender>(rawValue))
        selectGender(*gender);
}

void GenderPickerViewModel::continueTapped()
{
    m_storage->storeValue(m_gender, storageKey);
    m_haptics->impactOccurred(Haptics::Impact::medium);
    // Filled before the router gets the payload, so the following screens see the character.
    m_payload->gender = m_gender.value_or(Gender::other);
    // Without a router the choice is still stored and the payload filled, but no screen follows.
    if (m_router)
        m_router->showNextStep(m_payload);
}

void GenderPickerViewModel::goBack()
{
    if (m_router)
        m_router->close(true);
}
