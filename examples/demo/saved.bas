' The page the order form submits to: it shows what arrived.
#what = "Saved: " + request$("qty") + " for " + request$("cust")
