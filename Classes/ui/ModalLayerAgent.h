#pragma once

class ModalLayer;

// A dialog that sits on a modal layer. It calls agentClosed() from onDialogHided(), so that the layer goes with it.
class ModalLayerAgent {
public:
    ModalLayerAgent() = default;
    ModalLayerAgent(const ModalLayerAgent&) = delete;
    ModalLayerAgent& operator=(const ModalLayerAgent&) = delete;
    virtual ~ModalLayerAgent();

    // A tap outside the dialog has ended.
    virtual void onModalTouched() = 0;
    virtual void onModalToucheBegin() {}

    ModalLayer* getModalLayer() const { return m_modalLayer; }
    void setModalLayer(ModalLayer* layer) { m_modalLayer = layer; }
    void agentClosed();

private:
    ModalLayer* m_modalLayer = nullptr;
};
