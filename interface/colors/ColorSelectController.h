#pragma once
// The colour selection scene: the player picks the army's colour once, by swatch; the choice
// is stored at every press and the next button goes on to the battle. Once a colour was chosen
// the scene passes straight on.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class ColorSelectController : public platform::Component {
public:
    static void Register();

    using ColorSelectedHandler = platform::Handler<>;

    // The scene's controller, set when the component starts.
    static inline platform::Ref<ColorSelectController> Instance;
    // Raised at every selection: swatches and units on show refresh themselves.
    static inline platform::Event<> OnColorSelected;

    // The colour index chosen in this scene.
    int SelectedColor = 0;

    void Start() override;

    void OnSelectColor(int index);
    // Bound to the next button.
    void OnButtonNext();

private:
    platform::Ref<platform::GameObject> _loadingUI;
};
