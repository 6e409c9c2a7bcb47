<TITLE VALUE="Order saved">
<LABEL NAME="what" W="230" VALUE=""/>
<LINK NAME="again" VALUE="Another order" W="112" URL="!entry.frm"/> <LINK NAME="home" VALUE="Home" URL="?0"/>
